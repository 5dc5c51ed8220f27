// A rewarded video holds the panel it was asked from: from the press until the video is over no
// other button there answers, and it lets go however the video ends. What it pays is paid
// whatever screen is up when it ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "menu/SpinningWheel.h"
#include "profile/Constants.h"
#include "profile/StoredDate.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

bool Shown(const engine::Ref<engine::GameObject>& o) {
  return o && o->activeInHierarchy();
}

class VideoLock : public testing::EngineFixture {
 public:
  // For the cases' steps.
  using EngineFixture::ClickOn;
  using EngineFixture::e;
  using EngineFixture::Frames;
  using EngineFixture::Seconds;
  using EngineFixture::store;

 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    fake = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
    // A returning player whose daily panel has opened today: nothing opens by itself.
    store().SetInt(Constants::playBtnTutPref, 1);
    store().SetInt(Constants::upgradeTutPref, 1);
    WriteStoredDate(store(), Constants::dailyPanelShownDatePref, e->platform().clock->LocalNow());
  }

 public:
  void OpenMenu() { ASSERT_NE(testing::StartOnTheMenu(*e), nullptr); }
  void OpenModes() {
    OpenMenu();
    ClickOn("PlayBtn");
    Seconds(1.2f);  // the loading cover takes the pointer until it has gone
  }
  void OpenMatch() {
    store().SetInt(Constants::playerLevel, 20);
    LaunchSettings s;
    s.mode = Modes::IO;
    ASSERT_EQ(StartGame(*e, s), "");
    ASSERT_TRUE(FramesUntilScene(Constants::ioLevelsScene));
    Seconds(1);
    ASSERT_NE(GameManager::playerStats.get(), nullptr);
  }
  // The arena match won and its results paid.
  void OpenResults() {
    OpenMatch();
    GameManager::instance->LevelComplete();
    for (int i = 0; i < 100 && !MatchOver(*e); ++i) Frames(1);
    ASSERT_TRUE(MatchOver(*e));
  }
  CompletePanel* Results() { return UiManager::instance->completePanel.get(); }

 protected:
  std::shared_ptr<engine::FakeRewardedVideo> fake;
};

// ---- the lock --------------------------------------------------------------------------------

struct LockCase {
  const char* name;
  void (*open)(VideoLock&);  // up to the panel with the video button
  const char* video;         // the video button
  const char* other;         // another button of the same panel
  bool (*otherActed)(VideoLock&);
};

class EveryVideoButton : public VideoLock,
                         public ::testing::WithParamInterface<std::tuple<LockCase, bool>> {};

TEST_P(EveryVideoButton, HoldsItsPanelWhilePendingAndLetsGoWhenTheVideoEnds) {
  const auto& [c, failsToShow] = GetParam();
  c.open(*this);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(c.otherActed(*this));
  fake->failShows = failsToShow;

  ClickOn(c.video);
  ClickOn(c.other);
  EXPECT_FALSE(c.otherActed(*this)) << "pressed at once";
  Seconds(1);
  ClickOn(c.other);
  EXPECT_FALSE(c.otherActed(*this)) << "pressed while the video loads";
  Seconds(2);  // the slowest, the multiplied coins, is on screen 2.5 s after its press
  ASSERT_EQ(fake->shows, 1);
  if (!failsToShow) {
    ClickOn(c.other);
    EXPECT_FALSE(c.otherActed(*this)) << "pressed while the video plays";
    ASSERT_TRUE(fake->Finish(false));  // closed before its end: no reward
    Frames(1);
  }
  ClickOn(c.other);
  EXPECT_TRUE(c.otherActed(*this)) << "the panel answers again";
}

const LockCase kLockCases[] = {
    {"Revive",
     [](VideoLock& t) {
       t.OpenMatch();
       GameManager* gm = GameManager::instance.get();
       gm->freeRevivePanelShown = gm->charmRevivePanelShown = true;
       GameManager::playerStats->Death();
       t.Frames(1);
     },
     "Watch", "No thanks", [](VideoLock&) { return !Shown(UiManager::instance->revivePanel); }},
    {"TenTimesStartInTheArena", [](VideoLock& t) { t.OpenMatch(); }, "PowerBtn", "PauseBtn",
     [](VideoLock&) { return Shown(UiManager::instance->pausePanel); }},
    {"MultiplyCoins", [](VideoLock& t) { t.OpenResults(); }, "MultiplyBtn", "Menu",
     [](VideoLock& t) { return t.e->activeSceneName() == Constants::menuScene; }},
    {"RewardFish",
     [](VideoLock& t) {
       t.store().SetInt(Constants::rewardFishProgressPref, 80);
       t.OpenResults();
       t.Seconds(1);  // the bar fills up to its claim
     },
     "ClaimFish", "Menu",
     [](VideoLock& t) { return t.e->activeSceneName() == Constants::menuScene; }},
    {"Upgrade",
     [](VideoLock& t) {
       t.store().SetInt(Constants::coinsPref, 0);
       t.OpenMenu();
     },
     "UpgradeBtn", "PlayBtn",
     [](VideoLock&) { return Shown(MenuManager::instance->modeSelectionPanel); }},
    {"MoreIOTime", [](VideoLock& t) { t.OpenModes(); }, "IncreaseIOTimeBtn", "Back",
     [](VideoLock&) { return Shown(MenuManager::instance->mainMenuPanel); }},
    {"MoreSwordTime", [](VideoLock& t) { t.OpenModes(); }, "IncreaseSwordTimeBtn", "Back",
     [](VideoLock&) { return Shown(MenuManager::instance->mainMenuPanel); }},
    {"TenTimesStartFromTheMenu", [](VideoLock& t) { t.OpenModes(); }, "IOPower3XBtn", "Back",
     [](VideoLock&) { return Shown(MenuManager::instance->mainMenuPanel); }},
    {"EndlessIO", [](VideoLock& t) { t.OpenModes(); }, "Endless IO", "Back",
     [](VideoLock&) { return Shown(MenuManager::instance->mainMenuPanel); }},
    {"EndlessSword", [](VideoLock& t) { t.OpenModes(); }, "Endless Sword", "Back",
     [](VideoLock&) { return Shown(MenuManager::instance->mainMenuPanel); }},
    {"WheelSpin",
     [](VideoLock& t) {
       t.OpenMenu();
       t.ClickOn("WheelBtn");
     },
     "SpinBtnVideo", "Close",
     [](VideoLock&) {
       return !MenuManager::instance->spinWheel->gameObject().activeInHierarchy();
     }},
    {"ShopCoins",
     [](VideoLock& t) {
       t.OpenMenu();
       t.ClickOn("ShopBtn");
       t.Seconds(1.5f);
     },
     "WatchAdForCoinsBtn", "Back",
     [](VideoLock&) { return !Shown(MenuManager::instance->shopPanel); }},
};

INSTANTIATE_TEST_SUITE_P(Buttons, EveryVideoButton,
                         ::testing::Combine(::testing::ValuesIn(kLockCases), ::testing::Bool()),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) ? "_FailsToShow" : "_Skipped");
                         });

// ---- the pay ---------------------------------------------------------------------------------

TEST_F(VideoLock, MultiplyThenMenuAtOncePaysTheMultipliedCoins) {
  OpenResults();
  CompletePanel* panel = Results();
  for (int i = 0; i < 300 && panel->multiplier < 3; ++i) Frames(1);
  ASSERT_GE(panel->multiplier, 3) << "the bar reaches x3";
  const int base = panel->coinsEarned;
  const int paid = store().GetInt(Constants::coinsPref);

  ClickOn("MultiplyBtn");
  const int multiplier = panel->multiplier;  // frozen by the press
  ClickOn("Menu");
  EXPECT_EQ(e->activeSceneName(), Constants::ioLevelsScene) << "Menu waits for the video";
  Seconds(3);
  ASSERT_TRUE(fake->Finish(true));
  EXPECT_EQ(store().GetInt(Constants::coinsPref), paid + base * (multiplier - 1));
  EXPECT_TRUE(FramesUntilScene(Constants::menuScene, 60)) << "the results return by themselves";
  EXPECT_EQ(store().GetInt(Constants::coinsPref), paid + base * (multiplier - 1)) << "paid once";
}

// Whatever takes the scene away meanwhile (here the match's own Menu, called past the lock), a
// watched video pays what it was asked for.
TEST_F(VideoLock, AWatchedVideoPaysEvenWhenItsSceneHasGone) {
  OpenResults();
  CompletePanel* panel = Results();
  for (int i = 0; i < 300 && panel->multiplier < 2; ++i) Frames(1);
  const int extra = panel->coinsEarned * (panel->multiplier - 1);
  ASSERT_GT(extra, 0);
  const int paid = store().GetInt(Constants::coinsPref);
  ClickOn("MultiplyBtn");
  UiManager::instance->Next();
  ASSERT_TRUE(FramesUntilScene(Constants::menuScene));
  Seconds(3);
  ASSERT_TRUE(fake->Finish(true));
  Frames(2);
  EXPECT_EQ(store().GetInt(Constants::coinsPref), paid + extra);
  EXPECT_EQ(e->activeSceneName(), Constants::menuScene) << "and nothing else follows";

  // The upgrade's levels and the wheel's spin are kept the same way.
  const int level = store().GetInt(Constants::playerLevel);
  for (RewardType r : {RewardType::upgrade, RewardType::SpinWheel}) {
    ASSERT_TRUE(AdsManager::instance->IsRewardedAvailable());
    AdsManager::rewardType = r;
    AdsManager::instance->ShowRewarded();
    e->LoadScene(Constants::ioLevelsScene);
    ASSERT_TRUE(FramesUntilScene(Constants::ioLevelsScene));
    Seconds(2);
    ASSERT_TRUE(fake->Finish(true));
    Frames(1);
  }
  EXPECT_EQ(store().GetInt(Constants::playerLevel), level + 2);
  EXPECT_EQ(store().GetInt(Constants::wheelRewardWaitingPref), -1) << "a spin waits on the wheel";
}

}  // namespace
}  // namespace deepfin
