/*
 * Drives one reward slot from two facts read from the profile: the pass level and the slot's claim
 * key. Awake must run first, as it sets the index that Refresh compares and builds the key from. A
 * click re-reads both facts, writes the key and then hands the slot to the panel for the grant.
 */
#include "menu/PassRewardUI.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/PassMainScript.h"
#include "profile/Constants.h"

namespace deepfin {

std::string PassRewardUI::ClaimKey(bool golden, int level) {
  return std::string(golden ? Constants::goldPassRewardClaimed : Constants::freePassRewardClaimed) +
         std::to_string(level);
}

void PassRewardUI::Awake() {
  index = 0;
  if (engine::GameObject* parent = gameObject().parent()) {
    const auto& siblings = parent->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == &gameObject()) index = static_cast<int>(i) + 1;
  }
  passScript = GetComponentInParent<PassMainScript>();

  // The picture and the amount never change; an item has no amount to show.
  if (engine::Image* image = rewardImage.get()) image->sprite = passReward.icon;
  if (engine::Text* value = valueText.get()) {
    const bool amount = passReward.rewardType == PassRewardType::Coins ||
                        passReward.rewardType == PassRewardType::Gems;
    value->text = std::to_string(passReward.rewardAmount);
    value->gameObject().SetActive(amount);
  }
  if (engine::Button* button = claimBtn.get()) button->onClick.Add([this] { ClaimBtn(); });
}

void PassRewardUI::Refresh() {
  // At 1200 experience the level is 1200 / 500 + 1 = 3, so slots 1 to 3 are reached and slot 4
  // stays locked.
  levelReached = PassMainScript::CurrentLevel() >= index;
  hasRewardClaimed = engine().store().GetInt(ClaimKey(isGoldenRewardPass, index)) == 1;
  engine::SetActive(lockObject, !levelReached);
  engine::SetActive(glowObj, Claimable());
  if (engine::Button* button = claimBtn.get()) button->gameObject().SetActive(Claimable());
  engine::SetActive(claimedObj, levelReached && hasRewardClaimed);
}

void PassRewardUI::ClaimBtn() {
  PassMainScript* panel = passScript.get();
  // Checked before the key is written; otherwise the slot would count as claimed with nobody to
  // grant its reward.
  if (!panel) {
    spdlog::error("pass: the slot of level {} is not in a pass panel; nothing claimed", index);
    return;
  }
  Refresh();
  if (!Claimable()) return;
  // The key and the grant land in the same frame, so the profile commits both or neither.
  engine().store().SetInt(ClaimKey(isGoldenRewardPass, index), 1);
  // Keeps the flag in step with the key, so Claimable() is already false when the panel takes
  // over.
  hasRewardClaimed = true;
  panel->Claim(*this);
}

}  // namespace deepfin
