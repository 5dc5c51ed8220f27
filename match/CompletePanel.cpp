#include "match/CompletePanel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/ArenaRoster.h"
#include "match/GameManager.h"
#include "match/Leaderboard.h"
#include "match/TimerEndless.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "menu/RevealCard.h"
#include "menu/UnlockObject.h"
#include "presentation/FillSmoothly.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/Statics.h"
#include "profile/StoredValues.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

constexpr float kVideoDelay = 1.0f;   // seconds of real time from the multiply button
constexpr float kBackToMenu = 0.5f;   // seconds of real time after the multiplied grant
constexpr int kMinimumCoins = 20;     // a match never pays less
constexpr int kRewardFishStep = 20;   // percent per results panel
constexpr int kRewardFishFull = 100;  // percent

// Callers add and multiply in 64 bits and narrow here, so a huge total sticks at the limit of int
// instead of wrapping to a negative amount.
int ResultsSaturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// clamp(v, lo, hi) cut towards zero. The values come from floats that hold decimals such as
// 95.7 s only approximately (95.6999969...), so a relative hair is added before the cut:
// 95.7 x 10 pays 957, not 956.
int ResultsCut(double v, double lo, double hi) {
  // NaN is the one value unequal to itself. It would pass through the clamp, and converting it to
  // int is undefined.
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, lo, hi);
  // The second clamp is needed because the added hair can lift a value past hi: the largest int
  // grows by about 2147, which no longer fits the cast.
  return static_cast<int>(std::trunc(std::clamp(v * (1 + 1e-6), lo, hi)));
}

}  // namespace

void CompletePanel::SetActive(bool active, bool hasFailed) {
  gameObject().SetActive(active);
  if (!active) return;
  if (opened) {
    spdlog::warn("results panel opened again; the match was counted already");
    return;
  }
  opened = true;
  failed = hasFailed;
  const int xp = hasFailed ? 50 : 100;
  engine::ProfileStore& s = engine().store();
  if (GlobalManager* g = GlobalManager::Instance(engine())) g->SetXP(xp);
  AddToStoredInt(s, Constants::passXPPref, xp);
  AddToStoredInt(s, hasFailed ? Constants::gamesLostPref : Constants::gamesWonPref, 1);
  if (engine::Text* t = xpGainedTxt.get()) t->text = std::to_string(xp);
  // The board's last look gives the place; the payout looks again once it has refreshed it.
  WriteHeading();
  // In the same frame as the count, so the profile commits the match whole.
  Pay();
}

std::string CompletePanel::Ordinal(int n) {
  const int lastTwo = std::abs(n) % 100, last = std::abs(n) % 10;
  const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                       : last == 1                      ? "st"
                       : last == 2                      ? "nd"
                       : last == 3                      ? "rd"
                                                        : "th";
  return std::to_string(n) + suffix;
}

std::string CompletePanel::Heading(bool failed, Modes mode, int place, int inPlay) {
  if (failed) return "Match over";
  if (!IsArenaMode(mode) || place == 1) return "You won!";
  std::string heading = "Time's up! You survived";
  if (place > 0) heading += ": " + Ordinal(place) + " of " + std::to_string(inPlay);
  return heading;
}

void CompletePanel::WriteHeading() {
  engine::Text* t = titleTxt.get();
  if (!t) return;
  const ArenaRoster* roster = ArenaRoster::instance.get();
  const int place = roster ? roster->playerRank() : 0;
  const int inPlay = roster ? static_cast<int>(roster->ranking().size()) : 0;
  t->text = Heading(failed, MenuManager::modeSelected, place, inPlay);
}

void CompletePanel::Pay() {
  paid_ = true;
  playerStats = GameManager::playerStats.get();
  const PlayerStat* p = playerStats.get();
  if (!p) spdlog::warn("results: no player stats; paying the minimum");
  const double level = p ? p->Level() : 0.0;
  const int kills = p ? p->enemyKillCounter : 0;
  const Modes mode = MenuManager::modeSelected;

  std::int64_t coins = ResultsCut(level * 0.1, 0, 2000);
  engine::SetActive(timeRewardObj, false);
  if (mode == Modes::Sword || mode == Modes::UnlimitedSword)
    coins += ResultsCut(static_cast<double>(kills) * 100, 0, 4000);
  else if (mode == Modes::IO || mode == Modes::UnlimitedIO)
    coins += ResultsCut(static_cast<double>(kills) * 20, 0, 2000);
  if (IsUnlimitedMode(mode)) {
    engine::SetActive(timeRewardObj, true);
    const TimerEndless* timer = timerEndlessScript.get();
    const double survived = timer ? timer->timerValue : 0.0;
    const int seconds = ResultsCut(survived, 0, std::numeric_limits<int>::max());
    if (engine::Text* t = timeSurvivedTxt.get()) t->text = std::to_string(seconds);
    coins += ResultsCut(survived * 10, 0, std::numeric_limits<int>::max());
  }
  coinsEarned = std::max(ResultsSaturate(coins), kMinimumCoins);

  engine::ProfileStore& s = engine().store();
  if (s.GetInt(Constants::rewardFishOwnedPref) < 1) {
    const int progress = ReadStoredInt(s, Constants::rewardFishProgressPref) + kRewardFishStep;
    s.SetInt(Constants::rewardFishProgressPref, progress);
    if (UnlockObject* bar = unlockFish.get())
      bar->UnlockPercent(static_cast<float>(progress - kRewardFishStep),
                         static_cast<float>(progress));
    if (progress > kRewardFishFull) s.SetInt(Constants::rewardFishProgressPref, kRewardFishFull);
  } else if (UnlockObject* bar = unlockFish.get()) {
    bar->gameObject().SetActive(false);
  }

  if (engine::Text* t = coinsEarnedTxt.get()) t->text = std::to_string(coinsEarned);
  // The bar may have reported its zone before the coins were known.
  if (engine::Text* t = coinsMultipliedEarnedTxt.get())
    t->text = std::to_string(ResultsSaturate(static_cast<std::int64_t>(coinsEarned) * multiplier));
  if (GlobalManager* g = GlobalManager::Instance(engine())) {
    g->SetCoins(coinsEarned);
    g->SetGems(p ? p->gemsAteNum : 0);
  }
  TellTheStory(p);
}

void CompletePanel::TellTheStory(const PlayerStat* p) {
  if (engine::Text* t = levelTxt.get()) t->text = "LEVEL " + ShortLevel(p ? p->Level() : 0.0);
  if (engine::Text* t = killsTxt.get())
    t->text = "KILLS " + std::to_string(p ? p->enemyKillCounter : 0);
  ArenaRoster* roster = ArenaRoster::instance.get();
  if (roster) roster->Refresh();
  WriteHeading();
  if (engine::Text* t = rankTxt.get()) {
    const bool ranked = roster && roster->playerRank() > 0;
    t->gameObject().SetActive(ranked);
    if (ranked)
      t->text = "RANK " + std::to_string(roster->playerRank()) + " OF " +
                std::to_string(roster->ranking().size());
  }

  // The experience of this match was added when the panel opened; the menu turns it into
  // levels later, so the bar may pass the next level here.
  engine::ProfileStore& s = engine().store();
  const int needed = Statics::XpRequiredForLevel(ReadStoredInt(s, Constants::playerLevel));
  const int after = ReadStoredInt(s, Constants::xpPref);
  const int before = after - (failed ? 50 : 100);
  auto fraction = [needed](int xp) {
    return needed > 0 ? std::clamp(static_cast<float>(xp) / static_cast<float>(needed), 0.0f, 1.0f)
                      : 1.0f;
  };
  if (FillSmoothly* bar = xpFill.get()) {
    if (engine::Image* img = bar->imgToFill.get()) img->fillAmount = fraction(before);
    bar->target = fraction(after);
  }
  engine::SetActive(levelUpObj, fraction(after) >= 1);
}

void CompletePanel::MultiplyRewardBtn() {
  if (!paid_) Pay();  // pressed on the panel's first frame
  if (UiManager* ui = UiManager::instance.get()) {
    if (engine::GameObject* o = ui->doubleRewardBtn.get()) {
      if (auto* b = o->GetComponent<engine::Button>()) b->interactable = false;
      // The button looks pressed for good.
      if (auto* img = o->GetComponent<engine::Image>()) img->color.a *= 0.5f;
    }
  }
  AdsManager* ads = AdsManager::instance.get();
  if (ads) ads->RequestRewarded();
  if (engine::Animator* a = rewardBarAnimator.get()) a->SetEnabled(false);
  // The multiplier is frozen now, so the video's worth is known: the service pays it when the
  // video has been watched, whether or not this panel is still there.
  AdsManager::rewardType = RewardType::MultiplyReward;
  AdsManager::rewardCoins =
      ResultsSaturate(static_cast<std::int64_t>(coinsEarned) * multiplier - coinsEarned);
  if (ads) ads->ShowRewarded(kVideoDelay);
}

void CompletePanel::MultiplyReward() {
  // A video asked for by the results of an earlier match (this scene was opened again while it
  // played) was paid by the service; these results have nothing to show for it.
  if (!opened) return;
  if (multiplied_) {
    spdlog::warn("results: the multiplied coins were granted already");
    return;
  }
  multiplied_ = true;
  const std::int64_t total = static_cast<std::int64_t>(coinsEarned) * multiplier;
  if (engine::Text* t = coinsEarnedTxt.get()) t->text = std::to_string(ResultsSaturate(total));
  StartSequence(DelayNext());
}

engine::Sequence CompletePanel::DelayNext() {
  co_await engine::WaitRealSeconds(kBackToMenu);
  // Looked up after the wait, since the manager may have gone by then.
  if (UiManager* ui = UiManager::instance.get()) ui->Next();
}

void CompletePanel::RewardFishWon() {
  if (UnlockObject* bar = unlockFish.get()) bar->gameObject().SetActive(false);
  const bool shownAlready = rewardFishReveal && rewardFishReveal->activeSelf();
  engine::SetActive(rewardFishReveal, true);
  // The bar only fills, and its claim only shows, while the fish is not owned: it is never a
  // duplicate here.
  if (!shownAlready) RevealCard::Reveal({PassRewardType::Fish, 1, rewardFishId, nullptr}, {});
}

void CompletePanel::WearRewardFish() {
  engine().store().SetInt(Constants::currentFishPref, rewardFishId);
}

void CompletePanel::FreeFishWithRewarded() {
  AdsManager* ads = AdsManager::instance.get();
  if (ads) ads->RequestRewarded();
  AdsManager::rewardType = RewardType::FishReward;
  if (ads) ads->ShowRewarded();
}

}  // namespace deepfin
