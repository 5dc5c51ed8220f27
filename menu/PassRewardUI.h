#pragma once
// One reward slot of the holiday pass: the reward of one pass level on the free or the gold
// track. A slot is locked until its level is reached, then claimable once, then claimed for
// good (its claim key in the profile is never reset).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menu/PassReward.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace deepfin {

class PassMainScript;

class PassRewardUI : public engine::Behaviour {
 public:
  bool isGoldenRewardPass = false;             // a slot of the gold track, else of the free one
  PassReward passReward;                       // its icon is what the slot shows
  engine::Ref<engine::GameObject> lockObject;  // shown while the level is ahead
  engine::Ref<engine::GameObject> claimedObj;  // shown once claimed
  engine::Ref<engine::GameObject> glowObj;     // shown while claimable
  engine::Ref<engine::Text> valueText;         // the amount of coins or gems
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Button> claimBtn;  // shown while claimable

  // The state read the last time the slot became active (or claimed).
  bool levelReached = false;
  bool hasRewardClaimed = false;
  // The slot's pass level: its place among its siblings + 1, so each track's slots sit alone in
  // one container, in level order.
  int index = 0;
  engine::Ref<PassMainScript> passScript;  // the panel above the slot

  // "FreePassRewardClaimed" or "GoldPassRewardClaimed" followed by the level.
  static std::string ClaimKey(bool golden, int level);

  bool Claimable() const { return levelReached && !hasRewardClaimed; }
  // Sets the claim key and has the panel grant the reward. Does nothing unless the profile
  // says the slot is claimable now, so a stale click cannot pay twice.
  void ClaimBtn();
  // Re-reads the level and the claim key and shows the lock, glow, button and claimed mark.
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
};

}  // namespace deepfin
