#pragma once
// Copies a target's world rotation every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace deepfin {

class FollowRotation : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // none: the rotation is left alone

 protected:
  void Update() override;
};

}  // namespace deepfin
