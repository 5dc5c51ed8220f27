#pragma once
// The sword every fish carries in the sword modes. Whatever fish it touches dies, whatever its
// level, unless that fish is immune; the sword of an immune fish kills nobody. Each kill skewers
// the victim's head on the blade; a full blade turns the next kill into a level-up: the sword
// grows, drops its trophies, flashes its effect and, from level 1 on, shows the upgraded picture.
//
// The sword is a trigger collider on the Sword layer, hung (through the body's sword anchor)
// under its fish's root, so it is a fixture of that fish's own physics body and never touches
// its own fish: Box2D reports no contacts between fixtures of one body.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace deepfin {

class Stats;

class Sword : public engine::Behaviour {
 public:
  static constexpr int maxLevelForSwords = 4;
  static constexpr float kUpgradeFlash = 2;     // seconds of game time the level-up effect shows
  static constexpr float kBoostPerKill = 0.1f;  // of the boost meter's maximum, player only

  engine::Ref<Stats> othersStats;  // the fish just touched
  engine::Ref<Stats> ownStats;     // the fish carrying this sword
  int currentLevel = 0;            // 0 to maxLevelForSwords
  int currentFishKilled = 0;       // trophies on the blade at this level
  // Trophies a level holds before its next kill levels up, by level.
  std::array<int, maxLevelForSwords + 1> fishHeadCount{3, 5, 7, 9, 11};
  engine::Ref<engine::GameObject> swordUpgradeParticles;  // the level-up effect
  float offset = 0.55f;  // world units between trophies along the blade
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Sprite upgradedSprite;                              // the picture from level 1 on
  std::vector<engine::Ref<engine::GameObject>> spawnedHeads;  // oldest first

  int CurrentLevel() const { return currentLevel; }
  // Sets the level and grows the sword by 0.05 x value on each axis, on top of its scale now;
  // the growth is never undone (a respawn's new level grows the sword again).
  void SetCurrentLevel(int value);

 protected:
  void Start() override;
  // A kill: the touched fish dies unless it or this sword's fish is immune, it is already dead,
  // or it is this sword's own fish.
  void OnTriggerEnter(engine::Collider2D& other) override;
  // A sword put away mid-flash hides its effect, so the effect never outlives the timer.
  void OnDisable() override;

 private:
  void FindParts();
  void PlaceTrophy(Stats& victim);
  void LevelUp();
  engine::Sequence HideUpgradeEffect();
  std::uint64_t flashId_ = 0;
};

}  // namespace deepfin
