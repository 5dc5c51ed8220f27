#pragma once
// The store's rating prompt. A client first requests a review flow (ahead of time, which yields
// a ticket) and later launches it with that ticket; the platform alone decides whether the
// prompt really appears, and the game only learns whether the calls went through. Both
// operations end later and are polled. A phone build plugs in its store's review service; the
// desktop shows an in-game rating panel (DesktopReview); tests script a fake.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Engine;

enum class ReviewErrorCode : std::int32_t {
  NoError = 0,
  ErrorRequestingFlow = 1,
  ErrorLaunchingFlow = 2,
  StoreNotFound = 3,
};
const char* ReviewErrorName(ReviewErrorCode code);

struct ReviewTicket {
  std::uint64_t id = 0;
};

// An operation in progress; its fields are written on the main thread when it ends.
struct ReviewRequest {
  bool done = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewTicket> ticket;  // on success
};
struct ReviewLaunch {
  bool done = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual std::shared_ptr<ReviewRequest> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewLaunch> LaunchReviewFlow(const ReviewTicket& ticket) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewClient> CreateClient(Engine& engine) = 0;
};

// Scripted by tests. With `answerAtOnce` each operation ends as it is made, with the scripted
// error; otherwise it stays open until Finish* ends it.
class FakeReview : public ReviewService {
 public:
  bool answerAtOnce = true;
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  int clients = 0;
  int requests = 0;
  int launches = 0;
  std::vector<std::shared_ptr<ReviewRequest>> openRequests;
  std::vector<std::shared_ptr<ReviewLaunch>> openLaunches;

  std::shared_ptr<ReviewClient> CreateClient(Engine& engine) override;
  // Ends every open operation with the scripted errors.
  void FinishAll();

 private:
  friend class FakeReviewClient;
  void End(ReviewRequest& r);
  void End(ReviewLaunch& l);
  std::uint64_t nextTicket_ = 1;
};

}  // namespace engine
