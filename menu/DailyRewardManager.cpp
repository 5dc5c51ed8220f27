/*
 * Unlocks the calendar slots of the daily-reward panel and words its status line. The first
 * activation gathers the slots. An activation before the count starts a sequence that polls once a
 * frame until the server clock and the menu are ready, copies the first-login date, waits briefly
 * and then unlocks the days. The counted_ flag splits the status line in two: before the count it
 * speaks of the date or the network, afterwards of the slots' states.
 */
#include "menu/DailyRewardManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "menu/DailyReward.h"
#include "menu/MenuManager.h"
#include "profile/TimeManager.h"

namespace deepfin {

int DailyRewardManager::UnlockedDays(engine::DateTime firstLogin, engine::DateTime now) {
  // Microseconds since 1970 in 64 bits: any two dates of years 1 to 9999 subtract safely.
  using WholeDays = std::chrono::duration<std::int64_t, std::chrono::days::period>;
  // The cast drops the fraction towards zero: 47 hours give 1 day and so the result 2, while 8
  // days give 9, which is clamped to 7.
  const std::int64_t days = std::chrono::duration_cast<WholeDays>(now - firstLogin).count();
  return static_cast<int>(std::clamp<std::int64_t>(days + 1, 0, static_cast<std::int64_t>(kDays)));
}

void DailyRewardManager::OnEnable() {
  if (!gathered_) {
    gathered_ = true;
    std::vector<DailyReward*> slots;
    gameObject().GetComponentsInChildren<DailyReward>(slots);
    for (DailyReward* slot : slots) dailyRewards.emplace_back(slot);
    if (dailyRewards.size() != kDays)
      spdlog::error("daily rewards: the panel holds {} days instead of {}", dailyRewards.size(),
                    kDays);
  }
  if (!counted_) StartSequence(CountWhenDateKnown());
  ShowStatus();
}

bool DailyRewardManager::DateKnown() const {
  const TimeManager* clock = TimeManager::instance.get();
  return clock && clock->dateReceived && MenuManager::instance;
}

engine::Sequence DailyRewardManager::CountWhenDateKnown() {
  while (!DateKnown()) {
    ShowStatus();
    co_await engine::NextFrame();
  }
  firstLoginDate = MenuManager::instance->firstLoginDate;
  co_await engine::WaitSeconds(kCountDelay);
  CheckDailyReward();
}

void DailyRewardManager::CheckDailyReward() {
  const TimeManager* clock = TimeManager::instance.get();
  if (!clock) return;
  const int count = UnlockedDays(firstLoginDate, clock->serverTime);
  // Index i is day i + 1, so the slots' order is the calendar's order. The second bound covers a
  // panel with fewer slots than allowed days.
  for (int i = 0; i < count && static_cast<std::size_t>(i) < dailyRewards.size(); ++i)
    if (DailyReward* slot = dailyRewards[static_cast<std::size_t>(i)].get()) slot->UnlockReward();
  // Set before ShowStatus, which would otherwise still show the waiting text.
  counted_ = true;
  ShowStatus();
}

void DailyRewardManager::ShowStatus() {
  engine::Text* t = statusText.get();
  if (!t) return;
  if (!counted_) {
    t->text = engine().platform().network->Reachable() ? waitingText : offlineText;
    return;
  }
  int ready = 0, claimed = 0;
  for (const engine::Ref<DailyReward>& r : dailyRewards) {
    const DailyReward* slot = r.get();
    if (!slot) continue;
    if (slot->currentRewardState == RewardState::Unlocked) ++ready;
    if (slot->currentRewardState == RewardState::Claimed) ++claimed;
  }
  if (ready == 1) {
    t->text = readyText;
  } else if (ready > 1) {
    std::string text = readyManyText;
    // Replaces the first {} only; a text without one is shown as it stands.
    if (const auto at = text.find("{}"); at != std::string::npos)
      text.replace(at, 2, std::to_string(ready));
    t->text = text;
  } else if (claimed == static_cast<int>(dailyRewards.size())) {
    t->text = doneText;
  } else {
    t->text = tomorrowText;
  }
}

}  // namespace deepfin
