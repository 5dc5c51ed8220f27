/*
 * Turns the stored pass experience into a level and draws the pass panel from it. Enabling the
 * panel re-reads the profile, fills the bars and markers, then picks a page and shows that page's
 * slots. A claim grants the reward first, then re-enables the panel so that the same path redraws
 * it, and hands the prize to the reveal card last. Between openings only the countdown is
 * refreshed, once per frame.
 */
#include "menu/PassMainScript.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/PassRewardUI.h"
#include "menu/RevealCard.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"
#include "profile/TimeManager.h"
#include "profile/TolvarUtilities.h"

namespace deepfin {
namespace {

// Needs no panel, so the static level queries can use it; without a current engine it reads 0,
// which makes the level 1.
int StoredPassXP() {
  engine::Engine* e = engine::Engine::Current();
  return e ? ReadStoredInt(e->store(), Constants::passXPPref) : 0;
}

void ShowSlot(const engine::Ref<PassRewardUI>& slot, bool shown) {
  if (PassRewardUI* s = slot.get()) s->gameObject().SetActive(shown);
}

}  // namespace

int PassMainScript::PassXP() {
  return std::max(0, StoredPassXP());
}

// Not capped at the number of slots: 499 gives level 1 and 1200 gives 3, but a large experience
// runs past the last level, so callers compare or clamp.
int PassMainScript::CurrentLevel() {
  return PassXP() / levelInterval + 1;
}

std::string PassMainScript::TimeLeftText(std::chrono::microseconds left) {
  using namespace std::chrono;
  if (left < microseconds::zero()) left = microseconds::zero();
  // Both casts cut off the remainder: 1 day, 5 hours and 59 minutes reads 1Days 5Hours.
  const auto wholeDays = duration_cast<days>(left);
  const auto hoursPart = duration_cast<hours>(left - wholeDays);
  return std::to_string(wholeDays.count()) + "Days " + std::to_string(hoursPart.count()) + "Hours";
}

// At least 1 even without slots, because the page arithmetic divides by it.
int PassMainScript::PerPage() const {
  return levelsPerPage > 0 ? levelsPerPage : std::max(1, springPassMaxLevel());
}

// Rounds up: 12 levels at 5 a page give (12 + 4) / 5 = 3 pages. An empty track still counts as one
// page, which keeps the clamp in ShowPage valid.
int PassMainScript::pageCount() const {
  return std::max(1, (springPassMaxLevel() + PerPage() - 1) / PerPage());
}

void PassMainScript::OnEnable() {
  currentXP = PassXP();
  const int level = CurrentLevel();
  const int levels = springPassMaxLevel();

  // The next level's threshold can pass the int range on a huge experience: count in 64 bits.
  const std::int64_t threshold = static_cast<std::int64_t>(level) * levelInterval;
  // An experience of 1200 is level 3 with a threshold of 1500, so the bar stands at 0.8.
  if (engine::Slider* bar = levelBar.get())
    bar->SetValue(static_cast<float>(static_cast<double>(currentXP) / threshold));
  if (engine::Text* t = xpTxt.get())
    t->text = std::to_string(currentXP) + " / " + std::to_string(threshold);
  // The last level is reached at (levels - 1) x 500, so 10 levels span 4500 and 1200 stands at
  // about 0.27. A single level has no span to divide by, and its bar is full.
  if (engine::Slider* bar = rewardsGainedBar.get()) {
    const std::int64_t span = static_cast<std::int64_t>(levels) * levelInterval - levelInterval;
    bar->SetValue(span > 0 ? static_cast<float>(static_cast<double>(currentXP) / span)
                           : (level >= levels ? 1.0f : 0.0f));
  }
  if (engine::Text* t = levelTxt.get()) t->text = std::to_string(level);
  for (int i = 0; i < levels && i < static_cast<int>(rewardsCountImages.size()); ++i)
    if (engine::Image* marker = rewardsCountImages[static_cast<std::size_t>(i)].get())
      marker->sprite = level < i + 1 ? rewardNotReachedSprite : rewardReachedSprite;

  // The flag serves one enabling only; left set, a later opening would return to the old page
  // instead of looking for a claimable slot.
  ShowPage(keepPage_ ? page_ : OpeningPage());
  keepPage_ = false;
  UpdateCountdown();
}

void PassMainScript::Update() {
  UpdateCountdown();
}

void PassMainScript::UpdateCountdown() {
  engine::Text* t = springPassTimeLeft.get();
  MenuManager* menu = MenuManager::instance.get();
  TimeManager* clock = TimeManager::instance.get();
  if (!t || !menu || !clock) return;
  t->text = TimeLeftText(menu->passEndingDate - clock->serverTime);
}

int PassMainScript::OpeningPage() const {
  const int levels = springPassMaxLevel();
  const int level = CurrentLevel();
  const engine::ProfileStore& s = engine().store();
  const int perPage = PerPage();
  // Stops at the first reached level with either track unclaimed. At level 6 with level 2's gold
  // slot open, (2 - 1) / 5 gives page 0; with everything claimed, level 6 itself gives page 1.
  for (int l = 1; l <= std::min(level, levels); ++l)
    for (bool golden : {false, true})
      if (s.GetInt(PassRewardUI::ClaimKey(golden, l)) != 1) return (l - 1) / perPage;
  return (std::clamp(level, 1, std::max(1, levels)) - 1) / perPage;
}

void PassMainScript::ShowPage(int p) {
  // Clamping here lets the page buttons ask for one page too many or too few without a check.
  page_ = std::clamp(p, 0, pageCount() - 1);
  const int perPage = PerPage();
  for (const auto* track : {&freeRewards, &goldRewards})
    for (std::size_t i = 0; i < track->size(); ++i)
      ShowSlot((*track)[i], static_cast<int>(i) / perPage == page_);
  engine::SetActive(prevPageBtn, page_ > 0);
  engine::SetActive(nextPageBtn, page_ < pageCount() - 1);
  for (std::size_t i = 0; i < pageMarks.size(); ++i)
    engine::SetActive(pageMarks[i], static_cast<int>(i) == page_);
  if (engine::Text* t = pageTxt.get()) {
    const int first = page_ * perPage + 1;
    // The last page can be short: page 2 of 12 levels reads Levels 11-12.
    const int last = std::min(springPassMaxLevel(), first + perPage - 1);
    t->text = "Levels " + std::to_string(first) + "-" + std::to_string(last);
  }
}

void PassMainScript::Claim(PassRewardUI& _springPassReward) {
  const PassReward reward = _springPassReward.passReward;
  const GrantResult paid = reward.Grant(engine());
  spdlog::info("pass: level {} of the {} track claimed: {} {} (item {}){}", _springPassReward.index,
               _springPassReward.isGoldenRewardPass ? "gold" : "free",
               PassRewardTypeName(reward.rewardType), reward.rewardAmount, reward.index,
               paid.duplicate ? ", owned already: " + std::to_string(paid.coinsPaid) + " coins"
                              : std::string());
  if (!gameObject().activeSelf()) {
    // A hidden panel stays hidden; the slot alone shows its new state.
    _springPassReward.Refresh();
  } else {
    // Set before the re-enabling, because OnEnable reads it.
    keepPage_ = true;
    TolvarUtilities::ReEnablePanel(gameObject());
  }
  RevealCard::Reveal(reward, paid);
}

}  // namespace deepfin
