#pragma once
// The store review prompt. For now it counts requests; the prompt comes with the services.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace deepfin {

class InAppReviewManager : public engine::Behaviour {
 public:
  static inline engine::Ref<InAppReviewManager> instance;
  int requests = 0;
  void RequestInAppReview() { ++requests; }
  static void ResetStatics() { instance = nullptr; }

 protected:
  void Awake() override { instance = this; }
};

}  // namespace deepfin
