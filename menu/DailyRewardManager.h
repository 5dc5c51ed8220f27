#pragma once
// The daily-reward panel: a seven-day calendar counted from the player's first menu visit with
// a known server date. Day n is claimable once n - 1 whole days have passed since then; each
// day is claimed once, ever, and unclaimed days stay claimable. The menu finds the panel by
// this behaviour (even while it is hidden) to open it once a day.
//
// The days are counted once per panel (once per menu visit), as soon as the panel has been
// shown and the server clock knows the date; until then every day shows locked and the status
// line says the panel is waiting for the date.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/DeviceClock.h"

namespace engine {
class Text;
}

namespace deepfin {

class DailyReward;

class DailyRewardManager : public engine::Behaviour {
 public:
  // The days that fit the panel.
  static constexpr std::size_t kDays = 7;
  // From the date's arrival to the count; game seconds.
  static constexpr float kCountDelay = 0.1f;

  // The slots, gathered at the first activation from the active DailyReward behaviours below
  // the panel, in hierarchy order.
  std::vector<engine::Ref<DailyReward>> dailyRewards;
  // The menu's first-login date, copied when the date is known.
  engine::DateTime firstLoginDate{};
  // The line under the title (may be unset), and what it says.
  engine::Ref<engine::Text> statusText;
  std::string waitingText = "Checking today's date...";
  std::string offlineText = "Connect to the internet to open your gifts";
  std::string readyText = "Your gift is ready!";
  std::string readyManyText = "{} gifts are ready!";  // {}: how many
  std::string tomorrowText = "Come back tomorrow for the next gift";
  std::string doneText = "All seven gifts collected!";

  // How many days `now` allows since `firstLogin`: the whole days between them, truncated
  // towards zero, plus one, within 0..kDays (23 h 59 min gives 1, a day before gives 0).
  static int UnlockedDays(engine::DateTime firstLogin, engine::DateTime now);
  // Unlocks the days that the server clock allows; claimed days stay claimed.
  void CheckDailyReward();
  // The days have been counted on this panel.
  bool counted() const { return counted_; }
  // Rewrites the status line from the slots' states.
  void ShowStatus();

 protected:
  void OnEnable() override;

 private:
  // The server clock knows the date and the menu has its first-login date.
  bool DateKnown() const;
  engine::Sequence CountWhenDateKnown();
  bool gathered_ = false;
  bool counted_ = false;
};

}  // namespace deepfin
