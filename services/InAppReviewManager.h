#pragma once
// The store's rating prompt, offered once in the app's life. A request step fetches a review
// ticket ahead of time (after a finished match); a show step launches the prompt with it (when
// the menu opens). Once a launch has been attempted, whatever its outcome, "ReviewShown" is 1 and
// the prompt is never offered again. Both steps are timed sequences that poll the platform's
// operation once per frame.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"
#include "engine/platform/Review.h"

namespace deepfin {

class InAppReviewManager : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<InAppReviewManager>> instance;

  // Steps started, for the callers' checks.
  int requests = 0;
  int shows = 0;

  // "ReviewShown" is not 1.
  bool EligibleForReview() const;
  // A ticket is held.
  bool CheckRequestStatus() const { return playReviewInfo_.has_value(); }
  void RequestInAppReview();
  void ShowInAppReview();

 protected:
  // The first manager becomes `instance` and survives scene loads; a later one removes itself
  // (the component only: its object may carry other services).
  void Awake() override;

 private:
  engine::Sequence RequestReview();
  engine::Sequence LaunchReview();

  std::shared_ptr<engine::ReviewClient> reviewManager_;
  std::optional<engine::ReviewTicket> playReviewInfo_;
};

}  // namespace deepfin
