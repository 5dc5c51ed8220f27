/*
 * Fetches a review ticket in one sequence and spends it in another, with the client and the ticket
 * kept in members between them. RequestReview must have finished with a ticket before LaunchReview
 * runs; otherwise the launch only logs a warning and leaves the stored flag alone.
 */
#include "services/InAppReviewManager.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"

namespace deepfin {

void InAppReviewManager::Awake() {
  if (const auto& published = instance.Of(engine()); published && published.get() != this) {
    engine().Destroy(this);
    // Leaves before the lines below, so a duplicate neither replaces `instance` nor makes its
    // object persistent.
    return;
  }
  instance.Of(engine()) = this;
  engine().DontDestroyOnLoad(&gameObject());
}

bool InAppReviewManager::EligibleForReview() const {
  return engine().store().GetInt(Constants::reviewShownPref) != 1;
}

void InAppReviewManager::RequestInAppReview() {
  // Counted before eligibility is checked, so it rises even when the sequence ends at once.
  ++requests;
  StartSequence(RequestReview());
}

void InAppReviewManager::ShowInAppReview() {
  ++shows;
  StartSequence(LaunchReview());
}

engine::Sequence InAppReviewManager::RequestReview() {
  if (!EligibleForReview()) co_return;
  engine::ReviewService* service = engine().platform().review.get();
  if (!service) co_return;
  std::shared_ptr<engine::ReviewRequest> request;
  try {
    reviewManager_ = service->CreateClient(engine());
    if (playReviewInfo_ || !reviewManager_) co_return;
    request = reviewManager_->RequestReviewFlow();
  } catch (const std::exception& ex) {
    spdlog::error("Review Error: {}", ex.what());
    co_return;
  }
  if (!request) co_return;
  // The raw pointer stays valid while polling because `request`, a local of the coroutine, shares
  // ownership across the suspension.
  const engine::ReviewRequest* pending = request.get();
  co_await engine::WaitUntil([pending] { return pending->done; });
  // NoError without a ticket counts as a failure too.
  if (request->error != engine::ReviewErrorCode::NoError || !request->ticket) {
    spdlog::error("Review Error{}", engine::ReviewErrorName(request->error));
    co_return;
  }
  playReviewInfo_ = request->ticket;
}

engine::Sequence InAppReviewManager::LaunchReview() {
  if (!playReviewInfo_ || !reviewManager_) {
    spdlog::warn("Review info is missing: nothing to show");
    co_return;
  }
  std::shared_ptr<engine::ReviewLaunch> launch;
  try {
    launch = reviewManager_->LaunchReviewFlow(*playReviewInfo_);
  } catch (const std::exception& ex) {
    // No return here: a throw leaves `launch` null, skips the wait and still sets the flag below.
    spdlog::error("Review Error: {}", ex.what());
  }
  if (launch) {
    const engine::ReviewLaunch* pending = launch.get();
    co_await engine::WaitUntil([pending] { return pending->done; });
  }
  // Attempted once is enough: the prompt is never offered again, whatever came of it.
  engine().store().SetInt(Constants::reviewShownPref, 1);
  // A ticket serves one launch; a second show then stops at the check above.
  playReviewInfo_.reset();
  if (!launch) co_return;
  if (launch->error != engine::ReviewErrorCode::NoError)
    spdlog::error("Review Error{}", engine::ReviewErrorName(launch->error));
}

}  // namespace deepfin
