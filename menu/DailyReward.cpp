/*
 * One day's slot of the daily rewards, moving from locked through unlocked to claimed. The stored
 * claim key outlives the object and is read back whenever the slot is enabled; UnlockReward opens
 * a locked slot, and ClaimBtn stores the key, pays and reveals the reward.
 */
#include "menu/DailyReward.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/DailyRewardManager.h"
#include "menu/RevealCard.h"
#include "profile/Constants.h"
#include "profile/TolvarUtilities.h"

namespace deepfin {

// The index counts from 0, so the key ending in 2 belongs to the day logged as 3.
std::string DailyReward::ClaimKey() const {
  return std::string(Constants::dailyRewardClaimed) + std::to_string(rewardIndex);
}

void DailyReward::Start() {
  if (engine::Button* b = claimBtn.get())
    b->onClick.Add([self = engine::Ref<DailyReward>(this)] {
      if (DailyReward* slot = self.get()) slot->ClaimBtn();
    });
  // The label follows the slot's place among its siblings, not rewardIndex, so the two must be
  // kept in the same order.
  if (engine::Text* t = dayTxt.get())
    t->text = "DAY " + std::to_string(transform().GetSiblingIndex() + 1);
  if (engine::Text* t = amountText.get()) {
    if (reward.rewardAmount < 2)
      t->gameObject().SetActive(false);
    else
      t->text = std::to_string(reward.rewardAmount);
  }
  if (engine::Image* i = img.get()) i->sprite = reward.icon;
}

void DailyReward::OnEnable() {
  if (engine().store().GetInt(ClaimKey()) > 0) currentRewardState = RewardState::Claimed;
  UpdateUI();
}

void DailyReward::UpdateUI() {
  SwitchActiveStateOfArray(lockObjects, currentRewardState == RewardState::locked);
  SwitchActiveStateOfArray(unlockObjects, currentRewardState == RewardState::Unlocked);
  SwitchActiveStateOfArray(claimedObjects, currentRewardState == RewardState::Claimed);
}

void DailyReward::SwitchActiveStateOfArray(
    const std::vector<engine::Ref<engine::GameObject>>& _objects, bool _state) {
  for (const engine::Ref<engine::GameObject>& o : _objects) engine::SetActive(o, _state);
}

// A slot already unlocked or claimed is left as it is, so repeated calls are harmless.
void DailyReward::UnlockReward() {
  if (currentRewardState != RewardState::locked) return;
  currentRewardState = RewardState::Unlocked;
  UpdateUI();
}

void DailyReward::ClaimBtn() {
  engine::ProfileStore& s = engine().store();
  const std::string key = ClaimKey();
  // The key is checked as well as the state, since the state in memory can still say Unlocked
  // after the claim was stored.
  if (currentRewardState != RewardState::Unlocked || s.GetInt(key) > 0) {
    spdlog::warn("daily rewards: day {} is not claimable; nothing granted", rewardIndex + 1);
    return;
  }
  // Stored before paying, so a second click is refused. OnEnable turns the slot to Claimed from
  // this key, so it must be set before the panel is enabled again.
  s.SetInt(key, 1);
  const GrantResult paid = reward.Claim(engine());
  TolvarUtilities::ReEnablePanel(gameObject());
  if (auto* manager = GetComponentInParent<DailyRewardManager>()) manager->ShowStatus();
  RevealCard::Reveal(reward, paid);
}

}  // namespace deepfin
