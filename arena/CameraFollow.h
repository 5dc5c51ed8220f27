#pragma once
// Sits on the match camera. For now it follows its target in the arena modes and holds the
// offset the Tap attack on the boss writes; sizing and the Tap walk come with the full camera.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace deepfin {

class CameraFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vec3 offset;

 protected:
  // 0.1 s after the match starts, outside Tap, the camera takes the player as its target.
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Sequence TakePlayer();
};

}  // namespace deepfin
