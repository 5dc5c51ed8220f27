/*
 * Names the error codes and implements the scripted rating service. A client counts the call and
 * makes the operation object, and the service's End fills that object in, either at once or when
 * FinishAll runs. The caller polls the same shared object, so no callback is involved.
 */
#include "engine/platform/Review.h"

namespace engine {

const char* ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      return "ErrorLaunchingFlow";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
  }
  // Reached only with a value outside the enumerators, such as a cast integer.
  return "UnknownError";
}

class FakeReviewClient : public ReviewClient {
 public:
  explicit FakeReviewClient(FakeReview& owner) : owner_(owner) {}
  std::shared_ptr<ReviewRequest> RequestReviewFlow() override {
    ++owner_.requests;
    auto r = std::make_shared<ReviewRequest>();
    if (owner_.answerAtOnce)
      owner_.End(*r);
    else
      owner_.openRequests.push_back(r);
    return r;
  }
  std::shared_ptr<ReviewLaunch> LaunchReviewFlow(const ReviewTicket&) override {
    ++owner_.launches;
    auto l = std::make_shared<ReviewLaunch>();
    if (owner_.answerAtOnce)
      owner_.End(*l);
    else
      owner_.openLaunches.push_back(l);
    return l;
  }

 private:
  // A plain reference, so the service must outlive its clients.
  FakeReview& owner_;
};

std::shared_ptr<ReviewClient> FakeReview::CreateClient(Engine&) {
  ++clients;
  return std::make_shared<FakeReviewClient>(*this);
}

void FakeReview::End(ReviewRequest& r) {
  r.error = requestError;
  // Only a success takes an id: after a failed first request, the next good one still gets 1.
  if (requestError == ReviewErrorCode::NoError) r.ticket = ReviewTicket{nextTicket_++};
  r.done = true;
}

void FakeReview::End(ReviewLaunch& l) {
  l.error = launchError;
  l.done = true;
}

void FakeReview::FinishAll() {
  // The scripted errors are read now, so a test may set them after the operation was made.
  for (auto& r : openRequests) End(*r);
  for (auto& l : openLaunches) End(*l);
  openRequests.clear();
  openLaunches.clear();
}

}  // namespace engine
