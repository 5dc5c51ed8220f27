#pragma once
// Steers the player's fish and dresses it. Tap mode: waits for a tap on an enemy of the level
// grid, swims to it, and after a won fight grows to the size of the enemy's column and, on
// capable devices, turns into another random fish. Arena modes: after the first touch the
// fish swims forward all the time; the joystick (phone controls) or the keyboard turns it and
// a boost spends a refilling meter. Also builds the body from the selected fish and hangs the
// selected crown and, in the menu and the sword modes, the selected sword on it; the menu and
// the shop use only these body operations.

#include <cstdint>

#include "arena/CharacterController.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Slider;
}  // namespace engine

namespace deepfin {

class EnemyStat;
class FixedJoystick;
class PlayerStat;
class Sword;

class PlayerController : public CharacterController {
 public:
  bool allowTouch = true;  // Tap: taps are accepted; false from an attack until growth ends
  engine::Ref<engine::Camera> cam;  // turns a tap into a world point; the main camera if unset
  engine::Ref<engine::GameObject> upgradeParticles;         // shown while the fish grows
  engine::Ref<engine::GameObject> transformationParticles;  // shown while it turns into another
  engine::LayerMask enemyLayer = engine::kAllLayers;        // line-of-sight test of a tap
  engine::Ref<PlayerStat> playerStats;
  engine::Ref<EnemyStat> enemyStat;  // the enemy under the last tap
  float moveX = 0, moveY = 0;        // arena steering input of this frame, each in [-1, 1]
  engine::Ref<FixedJoystick> playerMovement;
  engine::Ref<engine::Slider> boostSlider;  // the boost meter
  engine::Ref<engine::Image> boostBtnImg;
  engine::Color orignalColor;         // the boost button while boosting
  engine::Color semiColor;            // the same at half alpha, while not boosting
  float boostReplenishSpeed = 1.05f;  // meter units per second
  int fishIndex = 0;                  // catalogue index of the current body
  int lastFishIndex = 0;              // catalogue index of the previous body
  engine::Vec3 newSize;               // Tap: the scale the fish grows to after this attack
  bool bossEat = false;               // Tap: the current attack is on the boss
  float scaleSpeed = 1;               // scale units per second of the growth animation

  // Starts a Tap attack on `enemy`; ignored during the tutorial beyond column 1, row 1.
  void Focus(EnemyStat& enemy);
  // Starts the growth after a won Tap attack.
  void Grow();
  // Wears catalogue fish `currentFish`. An index outside the catalogue wears fish 0 with a
  // warning; the stored selection is left as it is.
  void ChangeFish(int currentFish);
  // Wears a copy of `fish`, keeping the old body's rotation and scale. Nothing when the body
  // is already a copy of that template.
  void ChangeFish(const engine::Template& fish);
  // Replace the worn crown or sword; an index outside its list falls back to item 0.
  void ChangeCrown(int crownIndex);
  void ChangeSword(int swordIndex);
  void GetBodyData() override;

  // The crown and sword worn now (kept on the fish's stats when it has them).
  engine::GameObject* WornCrown() const;
  Sword* WornSword() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  engine::Sequence IncreaseSize();
  engine::Sequence BossSize();
  engine::Sequence ConvertToRandomFish();

 private:
  void TapInput();
  void ArenaInput();
  void MovementStep();
  void RotationStep();
  void TrailStep();
  void BoostMeterStep();
  // Frame by frame: grow at `growSpeed` until the scale's x reaches 1.05 x newSize.x, shrink
  // at scaleSpeed back to newSize.x, then set newSize exactly.
  engine::Sequence Overshoot(float growSpeed);

  // Used when the fish has no stats (the menu's preview).
  engine::Ref<engine::GameObject> crownWithoutStats_;
  engine::Ref<Sword> swordWithoutStats_;
};

}  // namespace deepfin
