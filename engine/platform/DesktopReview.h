#pragma once
// The desktop's rating prompt: an in-game panel ("RatingPanel") with five stars and "Not now".
// Like a store's prompt it appears at most once: the record in the data folder (`review.json`)
// remembers that it was shown, and a later launch ends without error and without a panel. A
// rating of 4 or 5 then offers the store page.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Review.h"
#include "engine/platform/ServicePanel.h"

namespace engine {

class DesktopReview : public ReviewService, public std::enable_shared_from_this<DesktopReview> {
 public:
  DesktopReview(std::filesystem::path recordFile, std::string storePage);

  std::shared_ptr<ReviewClient> CreateClient(Engine& engine) override;

  // The rating given, 0 when none was (yet).
  int rating() const { return rating_; }
  bool shown() const { return shown_; }

 private:
  friend class DesktopReviewClient;
  std::shared_ptr<ReviewRequest> Request(Engine& engine);
  std::shared_ptr<ReviewLaunch> Launch(Engine& engine, const ReviewTicket& ticket);
  void Rate(Engine& engine, int stars, const std::shared_ptr<ReviewLaunch>& launch);
  void OfferStorePage(Engine& engine, const std::shared_ptr<ReviewLaunch>& launch);
  void Finish(const std::shared_ptr<ReviewLaunch>& launch);
  void Save();

  std::filesystem::path file_;
  std::string storePage_;
  bool shown_ = false;
  int rating_ = 0;
  std::uint64_t lastTicket_ = 0;
  std::unique_ptr<ServicePanel> panel_;
};

}  // namespace engine
