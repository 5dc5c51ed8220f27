#pragma once
// One day of the daily-reward calendar: shows its state (locked, claimable, claimed) through
// three groups of objects and grants its reward once, ever. The slots are siblings under one
// container, in day order, with nothing before them.

#include <cstdint>
#include <string>
#include <vector>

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

enum class RewardState : std::int32_t { locked = 0, Unlocked = 1, Claimed = 2 };

class DailyReward : public engine::Behaviour {
 public:
  // The slot's position among its siblings, 0 for day 1; names its claim key.
  int rewardIndex = 0;
  // Shown exactly while the slot is in the matching state. The claim button belongs to
  // unlockObjects, so it can only be pressed while the slot is claimable.
  std::vector<engine::Ref<engine::GameObject>> lockObjects;
  std::vector<engine::Ref<engine::GameObject>> unlockObjects;
  std::vector<engine::Ref<engine::GameObject>> claimedObjects;
  engine::Ref<engine::Button> claimBtn;
  PassReward reward;
  RewardState currentRewardState = RewardState::locked;
  engine::Ref<engine::Text> dayTxt;      // "DAY n", from the sibling position
  engine::Ref<engine::Text> amountText;  // hidden for an amount below 2
  engine::Ref<engine::Image> img;        // shows reward.icon

  // The profile key of the claim: "DailyRewardClaimed_" + rewardIndex; greater than 0 once
  // claimed.
  std::string ClaimKey() const;
  // Shows the objects of the current state and hides the others.
  void UpdateUI();
  static void SwitchActiveStateOfArray(const std::vector<engine::Ref<engine::GameObject>>& _objects,
                                       bool _state);
  // A locked slot becomes claimable and redraws; any other state stays.
  void UnlockReward();
  // The claim button's handler: stores the claim and grants the reward in the same frame (so
  // the profile commits both or neither), then refreshes the slot. Only a claimable slot whose
  // key is not yet set does anything, so a second press or a scripted call cannot pay twice.
  void ClaimBtn();

 protected:
  void Start() override;
  // Every activation reads the claim key back: a claimed slot shows as claimed.
  void OnEnable() override;
};

}  // namespace deepfin
