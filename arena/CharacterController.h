#pragma once
// Movement base of every fish that swims: the player's (PlayerController) and the enemies'
// (EnemyController). Holds the body, its catalogue data and animator, the physics body, the
// speeds, the goal the fish swims to, the boost, and the flip that keeps a fish upright.
//
// A fish is a root object (Rigidbody2D, Stats, the controller) with one child, the body
// (`gfx`), copied from a catalogue template; the body carries the sprite, the animator and
// the FishData.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine

namespace deepfin {

class Stats;
class FishData;

class CharacterController : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // the fish an enemy chases
  bool move = true;
  bool defaultRot = true;  // keep the default heading instead of turning to the goal
  bool animationLoop = false;
  engine::Vec3
      targetPosition;  // a world point (Tap, enemies) or the input direction (player, arena)
  engine::Vec3 targetRotation;         // Euler degrees
  engine::Ref<engine::Transform> gfx;  // the body child
  bool movingRight = true;
  float inputMagnitude = 0;  // 0 or 1: the player's fish swims forward in the arena modes
  engine::Vec3 difference;   // unit vector to targetPosition
  engine::Ref<engine::Rigidbody2D> rb;
  bool boosting = false;
  engine::Ref<Stats> selfStats;
  engine::Ref<FishData> currentFishData;
  float moveSpeed = 10;  // units per second
  float currentMoveSpeed = 10;
  float rotationSpeed = 10;
  engine::Ref<engine::Animator> animator;

  // The FishData of the current body, looked up again when the stored one is gone.
  FishData* CurrentFishData();
  void SetCurrentFishData(FishData* data);

  void BoostSpeed();
  void NormalSpeed();
  // Refreshes currentFishData and animator after the body changed.
  virtual void GetBodyData();

  // The turn about the view axis of a world rotation, in degrees in [0, 360): exactly
  // rotation.EulerAngles().z, without working out the other two angles.
  static float HeadingDegrees(engine::Quat rotation);
  // Whether a body turned by `rotation` heads left: its heading (HeadingDegrees, taken into
  // (-180, 180]) lies beyond 90 degrees by more than a thousandth of a degree either way.
  static bool HeadsLeft(engine::Quat rotation);
  // Exactly Quat::Euler(0, 0, degrees), without the two turns by 0 degrees.
  static engine::Quat HeadingRotation(float degrees);

 protected:
  // Creation step: rb and selfStats. Derived classes call it from their Awake.
  void Awake() override;
  // Activation step; derived classes call it first from their override.
  void OnEnable() override;
  void OnDisable() override;
  // Mirrors the body vertically when its heading crosses the vertical.
  void Flip();
  // The same for a body already looked up (gfx, alive).
  void Flip(engine::Transform& body);
  // One frame of straight movement towards targetPosition at moveSpeed.
  void TapMove();

 private:
  void SetAnimatorTrue();
};

}  // namespace deepfin
