#pragma once
// The store review prompt. For now it counts requests and shows; the prompt comes with the
// services.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace deepfin {

class InAppReviewManager : public engine::Behaviour {
 public:
  static inline engine::Ref<InAppReviewManager> instance;
  int requests = 0;
  int shows = 0;
  bool ticketHeld = false;  // a request has been answered and not yet used
  void RequestInAppReview() { ++requests; }
  // Whether a review request is ready to be shown.
  bool CheckRequestStatus() const { return ticketHeld; }
  void ShowInAppReview() {
    ++shows;
    ticketHeld = false;
  }
  static void ResetStatics() { instance = nullptr; }

 protected:
  void Awake() override { instance = this; }
};

}  // namespace deepfin
