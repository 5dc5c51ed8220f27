#pragma once
// Sits on the match's orthographic camera. Arena modes: keeps the player's fish in the centre
// and widens the view as the fish grows. Tap: travels sideways after its target at the height
// it was placed at, widening with the grid columns reached. The Tap opening preview of the
// boss comes with the level grid.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace deepfin {

class CameraFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vec3 offset;     // Tap: from the target's x, the starting height and the starting depth
  float camMoveSpeed = 3;  // fraction per second the camera closes on its goal (Tap)
  float camSizeSpeed = 2;  // fraction per second the size closes on its goal
  float playerSizeFactor = 1;  // arena: size = baseSize x the player's scale x this
  float columnSizeFactor = 1;  // Tap: extra size per column reached
  float baseSize = 2.5f;
  float maxSize = 20;
  float minSize = 2;
  engine::Ref<engine::Camera> cam;
  float currentSize = 0;
  float yPos = 0, zPos = 0;  // the camera's height and depth as placed, read 0.1 s in
  float lastBossPause = 1;   // seconds on the boss at the end of the Tap opening preview
  bool starting = false;     // the Tap opening preview is running
  engine::Vec3 newPosition;  // Tap: where the camera is closing on

  // Follows `t` with the Tap offset; while `starting`, opens with the boss preview.
  void ChangeTarget(engine::Transform& t);

 protected:
  void Awake() override;
  // 0.1 s after the match starts: the height and depth; outside Tap, the player as target.
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Sequence TakePlayer();
  bool placed_ = false;
};

}  // namespace deepfin
