#pragma once
// Sits on the match's orthographic camera. Arena modes: keeps the player's fish in the centre
// and widens the view as the fish grows. Tap: travels sideways after its target at the height
// it was placed at, keeps the fish left of centre and widens with the grid columns reached;
// in the first Tap matches the level grid opens it with a preview of the boss and the whole
// grid before it returns to the player. "Size" is the orthographic size: half the view height
// in world units.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace deepfin {

// The execution order of behaviours that read where the camera ends up in a frame (the
// minimap's view, labels and arrows placed on screen, layers carried with it): after the follower,
// which runs in the default order, whatever order the scene built them in.
inline constexpr int kReadsCameraOrder = 100;

class CameraFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vec3 offset;      // Tap: from the target's x, the starting height and the starting depth
  float lastBossPause = 1;  // seconds of game time on the boss at the end of the preview
  float camMoveSpeed = 3;   // Tap: fraction per second the camera closes on its goal
  // Fraction per second the size closes on its goal; also the preview's growth in size units
  // per second. The preview needs it positive: at 0 or below it takes the grid's size at once.
  float camSizeSpeed = 2;
  float playerSizeFactor = 1;  // arena: size = baseSize x the player's scale x this
  float columnSizeFactor = 1;  // Tap: extra size per column reached
  float baseSize = 2.5f;       // size at the smallest fish or the first column
  float maxSize = 20;
  float minSize = 2;  // Tap only
  engine::Ref<engine::Camera> cam;
  float currentSize = 0;     // the size the camera is closing on
  bool starting = false;     // the Tap opening preview is running
  engine::Vec3 newPosition;  // Tap: where the camera is closing on
  float yPos = 0, zPos = 0;  // the camera's height and depth as placed, read 0.1 s in

  // Follows `t` with the Tap offset (4, 0, -1). While `starting` (set by the level grid with
  // PlayerStat::currentColumnNum = the number of columns), opens the preview instead: 8 units
  // left of `t`, growing to show every column, then back to the player. A second call during
  // the preview starts it over.
  void ChangeTarget(engine::Transform& t);
  // The start of Tap play: while the level tutorial is not done ("LevelsTut" 0), shows its first
  // hint and lets the player's touch in. The preview ends with it; a level opened without the
  // preview (from game level 5) runs it at once, or a player who only played the arenas before
  // would never get past the tutorial's first fish.
  void BeginTapPlay();

 protected:
  void Awake() override;
  // 0.1 s after the match starts: the height and depth; outside Tap, the player as target.
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Sequence TakePlayer();
  engine::Sequence Preview();
  bool placed_ = false;  // yPos and zPos are read
  std::uint64_t previewId_ = 0;
};

}  // namespace deepfin
