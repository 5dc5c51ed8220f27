// The end of a match: what the results panel pays, the multiplier bar and its video, the
// reward-fish progress, the Tap loss panel, and the percentage bar they use.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/FailPanel.h"
#include "match/GameManager.h"
#include "match/RewardBar.h"
#include "match/TimerEndless.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "menu/UnlockObject.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

// A percentage bar with its fill, read-out and hidden claim object.
struct Bar {
  // The component under test; the other members are the objects it drives, kept here so that tests
  // can read them.
  UnlockObject* unlock = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* percent = nullptr;
  // Starts inactive and is switched on when the bar reaches 100 percent.
  engine::GameObject* claim = nullptr;
};

// Builds a bar under the given parent and wires its parts. With fill true the image grows with the
// percentage, so 20 gives 0.2; with false it shrinks, so 20 gives 0.8.
Bar MakeBar(engine::Engine& e, engine::GameObject* parent, bool fill) {
  engine::Engine::ConstructionScope scope(e);
  Bar b;
  engine::GameObject* o = e.CreateObject("RewardFish", parent);
  b.unlock = o->AddComponent<UnlockObject>();
  b.unlock->fill = fill;
  b.fill = e.CreateObject("Fill", o)->AddComponent<engine::Image>();
  b.percent = e.CreateObject("Percent", o)->AddComponent<engine::Text>();
  b.claim = e.CreateObject("Claim", o);
  // Hidden by hand so that a later active state can only come from the bar unlocking.
  b.claim->SetActive(false);
  b.unlock->fillImage = b.fill;
  b.unlock->percentText = b.percent;
  b.unlock->objectToUnlock = b.claim;
  return b;
}

class Results : public testing::EngineFixture {
 protected:
  // A match of `mode` with a results panel wired like the scene's: its labels, the time group,
  // the endless clock, the moving bar and the reward-fish bar; the first frame has run.
  void Begin(Modes mode) {
    MenuManager::modeSelected = mode;
    testing::InstallCatalogue(*e);
    m = testing::MakeMatch(*e);
    // Created before the first frame, so the manager can publish this player to the panel. Tests
    // set level, kills and gems on it directly before opening the results.
    player = static_cast<PlayerStat*>(testing::BarePlayer(*e).stats);
    {
      engine::Engine::ConstructionScope scope(*e);
      engine::GameObject* root = e->CreateObject("Results");
      // The root stays inactive until Open, because showing the panel is what counts the match and
      // pays.
      root->SetActive(false);
      panel = root->AddComponent<CompletePanel>();
      auto text = [&](const char* name) {
        return e->CreateObject(name, root)->AddComponent<engine::Text>();
      };
      panel->coinsEarnedTxt = coins = text("Coins");
      panel->xpGainedTxt = xp = text("XP");
      panel->coinsMultipliedEarnedTxt = multiplied = text("Multiplied");
      timeGroup = e->CreateObject("TimeGroup", root);
      panel->timeRewardObj = timeGroup;
      panel->timeSurvivedTxt = survived =
          e->CreateObject("Survived", timeGroup)->AddComponent<engine::Text>();
      // Made outside the hidden root, as the clock belongs to the running match and not to the
      // panel.
      clock = e->CreateObject("Endless")->AddComponent<TimerEndless>();
      panel->timerEndlessScript = clock;

      engine::GameObject* barObj = e->CreateObject("RewardBar", root);
      animator = barObj->AddComponent<engine::Animator>();
      bar = barObj->AddComponent<RewardBar>();
      bar->completePanel = panel;
      pointer = e->CreateObject("Pointer", barObj)->AddComponent<engine::RectTransform>();
      bar->pointer = pointer;
      panel->rewardBarAnimator = animator;
      engine::GameObject* btn = e->CreateObject("Multiply", root);
      multiplyBtn = btn->AddComponent<engine::Button>();
      // The same button object is known to the UI manager, through which it is found when the
      // multiplier is pressed.
      m.ui->doubleRewardBtn = btn;
    }
    fish = MakeBar(*e, &panel->gameObject(), true);
    panel->unlockFish = fish.unlock;
    // Replaces the panel that came with the match, so that an ending reported by the manager would
    // open this one.
    m.ui->completePanel = panel;
    // An empty scene is enough: the tests only look at the active scene's name to see that the
    // game went back to the menu.
    e->RegisterScene("MainMenu", [](engine::Engine&) {});
    Frames(1);
  }
  // As the match manager opens the results: the game stops, then the panel shows.
  void Open(bool failed = false) {
    // Time must already stand still here, so anything that moves on the panel has to run on real
    // time.
    e->time().timeScale = 0;
    panel->SetActive(true, failed);
  }
  // Returns the manager so that tests can read its request and show counts and deliver the reward
  // themselves.
  AdsManager* Videos() {
    engine::Engine::ConstructionScope scope(*e);
    auto* ads = e->CreateObject("Ads")->AddComponent<AdsManager>();
    AdsManager::instance = ads;
    return ads;
  }

  testing::Match m;
  PlayerStat* player = nullptr;
  CompletePanel* panel = nullptr;
  engine::Text *coins = nullptr, *xp = nullptr, *multiplied = nullptr, *survived = nullptr;
  engine::GameObject* timeGroup = nullptr;
  TimerEndless* clock = nullptr;
  engine::Animator* animator = nullptr;
  RewardBar* bar = nullptr;
  engine::RectTransform* pointer = nullptr;
  engine::Button* multiplyBtn = nullptr;
  Bar fish;
};

// ---- payout -------------------------------------------------------------------------------

struct PayoutCase {
  const char* name;
  Modes mode;
  float level;
  int kills;
  float survived;  // seconds on the endless clock
  int gems;
  bool failed;
  int coins;
  const char* shownTime;  // nullptr: the time group stays hidden
};

// The rows fit a tenth of the level plus a sum per kill, 100 in the sword modes and 20 in
// UnlimitedIO, plus ten coins per second survived in the unlimited modes. So 300 / 10 + 3 * 100 +
// 957 = 1287, and 123.4 + 20 is cut to 143. Fifty sword kills would be 5000 but stop at 4000, and
// level 10 adds 1. Tap at level 50 would give 5 and is raised to 20.
const PayoutCase kPayouts[] = {
    {"Tap win at level 50 gets the minimum", Modes::Tap, 50, 0, 0, 0, false, 20, nullptr},
    {"Tap ignores kills", Modes::Tap, 500, 9, 0, 0, false, 50, nullptr},
    {"IO past both caps", Modes::IO, 25000, 150, 0, 2, false, 4000, nullptr},
    {"Sword kill cap", Modes::Sword, 10, 50, 0, 0, false, 4001, nullptr},
    {"UnlimitedSword time, level, kills", Modes::UnlimitedSword, 300, 3, 95.7f, 0, false, 1287,
     "95"},
    {"UnlimitedIO kills at 20", Modes::UnlimitedIO, 0, 1, 12.34f, 0, false, 143, "12"},
    {"lost arena match pays like a win", Modes::Sword, 1000, 2, 0, 7, true, 300, nullptr},
};

TEST_F(Results, OpeningPaysCoinsGemsAndTheMatchCountsAtOnce) {
  for (const PayoutCase& c : kPayouts) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Begin(c.mode);
    player->level = c.level;
    player->enemyKillCounter = c.kills;
    player->gemsAteNum = c.gems;
    clock->timerValue = c.survived;
    Open(c.failed);  // no frame: the count and the pay are committed together
    EXPECT_EQ(panel->coinsEarned, c.coins);
    EXPECT_EQ(coins->text, std::to_string(c.coins));
    EXPECT_EQ(store().GetInt("coins"), c.coins);
    EXPECT_EQ(store().GetInt("gems"), c.gems);
    // XP depends on the result alone, while coins and gems are paid the same for a loss.
    const int gainedXP = c.failed ? 50 : 100;
    EXPECT_EQ(xp->text, std::to_string(gainedXP));
    EXPECT_EQ(store().GetInt("XP"), gainedXP);
    EXPECT_EQ(store().GetInt("HolidayPassXP"), gainedXP);
    EXPECT_EQ(store().GetInt("GamesWon"), c.failed ? 0 : 1);
    EXPECT_EQ(store().GetInt("GamesLost"), c.failed ? 1 : 0);
    // The time group belongs to the unlimited modes. Its label drops the fraction, so 95.7 reads
    // "95".
    EXPECT_EQ(timeGroup->activeSelf(), c.shownTime != nullptr);
    if (c.shownTime) {
      EXPECT_EQ(survived->text, c.shownTime);
    }
    EXPECT_EQ(panel->playerStats.get(), player);
  }
}

TEST_F(Results, APanelCountsAndPaysOnlyItsFirstOpening) {
  Begin(Modes::IO);
  Open();
  Frames(1);
  // The second opening comes with frames in between, so the guard has to last beyond the frame of
  // the first payout.
  Open();
  Frames(2);
  EXPECT_EQ(store().GetInt("GamesWon"), 1);
  EXPECT_EQ(store().GetInt("XP"), 100);
  EXPECT_EQ(store().GetInt("coins"), 20);
  // One step of 20 on the reward-fish progress; a repeated opening would have made it 40.
  EXPECT_EQ(store().GetInt("PlayerFishReward"), 20);
}

// ---- the heading ----------------------------------------------------------------------------

// An arena clock outlived is a won match whatever the place; the heading says which place.
TEST(ResultsHeading, SaysHowTheMatchEnded) {
  // Failure is decided before place, so a lost match at place 1 still reads "Match over". The
  // suffix looks at the last two digits first: 11 to 13 take "th", also in 111 and 112, and
  // otherwise the last digit decides, as in 21st or 101st. Tap has no places and its win needs
  // none.
  const struct {
    bool failed;
    Modes mode;
    int place, inPlay;
    const char* heading;
  } cases[] = {
      {false, Modes::IO, 1, 48, "You won!"},
      {false, Modes::Sword, 31, 48, "Time's up! You survived: 31st of 48"},
      {false, Modes::IO, 2, 48, "Time's up! You survived: 2nd of 48"},
      {false, Modes::IO, 3, 48, "Time's up! You survived: 3rd of 48"},
      {false, Modes::IO, 4, 48, "Time's up! You survived: 4th of 48"},
      {false, Modes::IO, 11, 48, "Time's up! You survived: 11th of 48"},
      {false, Modes::IO, 12, 48, "Time's up! You survived: 12th of 48"},
      {false, Modes::IO, 13, 48, "Time's up! You survived: 13th of 48"},
      {false, Modes::IO, 21, 48, "Time's up! You survived: 21st of 48"},
      {false, Modes::IO, 22, 48, "Time's up! You survived: 22nd of 48"},
      {false, Modes::IO, 23, 48, "Time's up! You survived: 23rd of 48"},
      {false, Modes::IO, 111, 200, "Time's up! You survived: 111th of 200"},
      {false, Modes::IO, 112, 200, "Time's up! You survived: 112th of 200"},
      {false, Modes::IO, 101, 200, "Time's up! You survived: 101st of 200"},
      {false, Modes::IO, 0, 0, "Time's up! You survived"},  // no board to read the place from
      {false, Modes::Tap, 0, 0, "You won!"},                // the boss beaten
      {true, Modes::IO, 1, 48, "Match over"},
      {true, Modes::UnlimitedSword, 7, 30, "Match over"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompletePanel::Heading(c.failed, c.mode, c.place, c.inPlay), c.heading)
        << c.place << " of " << c.inPlay;
}

// ---- the multiplier -------------------------------------------------------------------------

TEST_F(Results, TheBarSweepsInRealTimeAndStopsOnTheMultiplyButton) {
  Begin(Modes::IO);
  Open();
  std::vector<int> reported;
  std::vector<float> positions;
  for (int i = 0; i < 120; ++i) {  // 2.4 s real: across and back once
    Frames(1);
    // Notes a value only when it changes, so the list shows the order of the zones and not how
    // long the pointer stays in each.
    if (reported.empty() || reported.back() != panel->multiplier)
      reported.push_back(panel->multiplier);
    positions.push_back(pointer->anchoredPosition.x);
  }
  EXPECT_EQ(e->time().timeScale, 0);
  // The best factor lies in the middle and the lowest at both ends. One crossing reads 2 3 4 5 4 3
  // 2, and the way back begins in the same end zone, so that 2 is not repeated.
  EXPECT_EQ(reported, (std::vector<int>{2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 4, 3, 2}));
  EXPECT_LT(positions[0], -100);
  // Sixty frames of 0.02 s make 1.2 s, when the pointer is at the far end.
  EXPECT_GT(positions[59], 100);
  EXPECT_EQ(multiplied->text, std::to_string(panel->multiplier * panel->coinsEarned));

  Seconds(0.5f);  // back towards the middle
  const int frozen = panel->multiplier;
  const float where = pointer->anchoredPosition.x;
  panel->MultiplyRewardBtn();
  // Longer than a full crossing of 1.2 s, so a bar that was still moving would have left its
  // place.
  Seconds(1.5f);
  EXPECT_EQ(panel->multiplier, frozen);
  EXPECT_EQ(pointer->anchoredPosition.x, where);
  EXPECT_FALSE(multiplyBtn->interactable);
}

TEST_F(Results, AWatchedVideoMultipliesTheCoinsAndReturnsToTheMenu) {
  Begin(Modes::UnlimitedSword);
  AdsManager* ads = Videos();
  player->level = 300;
  player->enemyKillCounter = 3;
  clock->timerValue = 95.7f;
  Open();
  // Waits for the pointer to enter a zone worth 3. The limit of 200 frames is 4 s, more than a
  // full round trip of 2.4 s, so a stuck bar fails the assertion below and does not hang the test.
  for (int i = 0; i < 200 && panel->multiplier != 3; ++i) Frames(1);
  ASSERT_EQ(panel->multiplier, 3);
  // 3 * 1287, the coins of the payout row with the same level, kills and time.
  EXPECT_EQ(multiplied->text, "3861");

  panel->MultiplyRewardBtn();
  EXPECT_EQ(ads->requestCount, 1) << "a video is loading";
  Seconds(0.96f);
  EXPECT_EQ(ads->shownCount, 0) << "the video waits 1 s of real time";
  Seconds(0.1f);
  EXPECT_EQ(ads->shownCount, 1);
  EXPECT_EQ(AdsManager::rewardType, RewardType::MultiplyReward);
  EXPECT_EQ(panel->multiplier, 3);

  // The test plays the part of the video reporting that it was watched.
  ads->GetReward();
  ads->GetReward();  // a second report of the same video pays nothing more
  EXPECT_EQ(coins->text, "3861");
  // The first 1287 were paid when the panel opened, so the video adds just the difference, 3861 -
  // 1287 = 2574.
  EXPECT_EQ(store().GetInt("coins"), 1287 + 2574);
  // The menu comes about half a second after the reward, with game time still stopped; the two
  // steps check just before and just after it.
  Seconds(0.46f);
  EXPECT_NE(e->activeSceneName(), "MainMenu");
  Seconds(0.06f);
  EXPECT_EQ(e->activeSceneName(), "MainMenu");
  // Changing the scene must not pay again.
  EXPECT_EQ(store().GetInt("coins"), 3861);
}

// ---- the reward fish --------------------------------------------------------------------------

TEST_F(Results, EachResultsPanelMovesTheRewardFishBarUpToFull) {
  // Each results panel adds 20 percent until the fish is owned, which hides the bar and leaves the
  // stored progress alone. A negative stored value counts as 0, so -1000 becomes 20.
  struct Case {
    int before;
    bool owned;
    int after;
    bool barShown, claimShown;
    const char* text;
    float fill;
  } cases[] = {
      {0, false, 20, true, false, "20%", 0.2f},
      {80, false, 100, true, true, "100%", 1},
      {100, false, 100, true, true, "100%", 1},  // 120 for the bar, stored back as 100
      {40, true, 40, false, false, "", 0},
      {-1000, false, 20, true, false, "20%", 0.2f},  // read from 0 up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before * 10 + c.owned);
    TearDown();
    SetUp();
    Begin(Modes::IO);
    // Written after the first frame, so the panel has to read progress and ownership when it
    // opens.
    store().SetInt("PlayerFishReward", c.before);
    if (c.owned) store().SetInt("Fish14", 1);
    Open();
    // Leaves the bar's animation time to finish before the read-out is checked.
    Seconds(1.5f);
    EXPECT_EQ(store().GetInt("PlayerFishReward"), c.after);
    EXPECT_EQ(fish.unlock->gameObject().activeSelf(), c.barShown);
    EXPECT_EQ(fish.claim->activeSelf(), c.claimShown);
    if (c.barShown) {
      EXPECT_EQ(fish.percent->text, c.text);
      EXPECT_NEAR(fish.fill->fillAmount, c.fill, 1e-6f);
    }
  }
}

TEST_F(Results, ClaimingTheFullBarGivesTheRewardFishForAVideo) {
  Begin(Modes::Tap);
  AdsManager* ads = Videos();
  // One step below full, so this opening brings the bar to 100 and shows the claim object.
  store().SetInt("PlayerFishReward", 80);
  Open();
  Seconds(1);
  ASSERT_TRUE(fish.claim->activeSelf());
  panel->FreeFishWithRewarded();
  EXPECT_EQ(ads->requestCount, 1);
  // The video is shown within the call, unlike the multiplier's, which waits a second.
  EXPECT_EQ(ads->shownCount, 1);
  EXPECT_EQ(AdsManager::rewardType, RewardType::FishReward);
  ads->GetReward();
  // The reward both records the fish as owned and removes the bar, so it cannot be claimed a
  // second time.
  EXPECT_FALSE(fish.unlock->gameObject().activeSelf());
  EXPECT_EQ(store().GetInt("Fish14"), 1);
}

// ---- the percentage bar -----------------------------------------------------------------------

TEST_F(Results, APercentageBarAnimatesInRealTimeAndUnlocksAtAHundred) {
  // Only the first digit of the midway read-out is compared, as its exact value depends on the
  // frame: from 80 to 100 it is then in the nineties.
  struct Case {
    bool fill;
    float from, to;
    bool hidden;         // the bar's object is hidden when asked
    const char* midway;  // read-out 0.1 s in
    const char* text;
    float bar;
    bool unlocked;
  } cases[] = {
      {true, 80, 100, false, "9", "100%", 1, true},
      {true, 0, 20, false, "1", "20%", 0.2f, false},
      {false, 80, 100, false, "9", "100%", 0, true},  // drains while the read-out rises
      {false, 0, 20, false, "1", "20%", 0.8f, false},
      {true, 40, 60, true, nullptr, "60%", 0.6f, false},  // ends at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fill) + " " + std::to_string(c.from) + " " +
                 std::to_string(c.hidden));
    TearDown();
    SetUp();
    engine::GameObject* parent = e->CreateObject("Panel");
    Bar b = MakeBar(*e, parent, c.fill);
    Frames(1);
    e->time().timeScale = 0;
    // A hidden bar cannot be animated, so it must take its final state within the call; no frame
    // runs before the checks of this case.
    if (c.hidden) parent->SetActive(false);
    b.unlock->UnlockPercent(c.from, c.to);
    if (c.midway) {
      // Five frames of 0.02 s are the 0.1 s of the midway read-out. The claim object must still be
      // hidden, as the target is not reached yet.
      Frames(5);
      EXPECT_EQ(b.percent->text.substr(0, 1), c.midway) << b.percent->text;
      EXPECT_FALSE(b.claim->activeSelf());
      Seconds(0.5f);
    }
    EXPECT_EQ(b.percent->text, c.text);
    EXPECT_NEAR(b.fill->fillAmount, c.bar, 1e-6f);
    EXPECT_EQ(b.claim->activeSelf(), c.unlocked);
  }
}

// ---- the Tap loss panel ---------------------------------------------------------------------

TEST_F(Results, TheTapLossPanelPaysTheLossOnce) {
  Begin(Modes::Tap);
  engine::Text* label;
  {
    engine::Engine::ConstructionScope scope(*e);
    label = e->CreateObject("XP", m.ui->gameOverPanel.get())->AddComponent<engine::Text>();
    m.ui->gameOverPanel->AddComponent<FailPanel>()->xpGainedTxt = label;
  }
  // The manager opens the game-over panel, and the component added above does the paying.
  m.manager->LevelFail();
  Frames(1);
  // Hiding and showing the panel again must not count the loss twice, which would give 100 XP and
  // two lost games.
  m.ui->gameOverPanel->SetActive(false);
  m.ui->gameOverPanel->SetActive(true);
  Frames(3);
  EXPECT_EQ(label->text, "50");
  EXPECT_EQ(store().GetInt("XP"), 50);
  EXPECT_EQ(store().GetInt("HolidayPassXP"), 50);
  EXPECT_EQ(store().GetInt("GamesLost"), 1);
  EXPECT_EQ(store().GetInt("GamesWon"), 0);
  // A Tap loss has its own panel; the results panel stays shut, so the two cannot both pay.
  EXPECT_FALSE(panel->opened);
}

// Counts kept for years stop at the largest int rather than turning negative.
TEST_F(Results, TheTapLossPanelKeepsItsCountsAtTheLargestInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Ten below the limit for the pass XP, so adding 50 would overflow, and exactly at the limit for
  // the losses, where adding 1 would.
  store().SetInt("HolidayPassXP", kMax - 10);
  store().SetInt("GamesLost", kMax);
  Begin(Modes::Tap);
  {
    engine::Engine::ConstructionScope scope(*e);
    // No label is wired here, as the test is about the stored counts.
    m.ui->gameOverPanel->AddComponent<FailPanel>();
  }
  m.manager->LevelFail();
  Frames(3);
  EXPECT_EQ(store().GetInt("HolidayPassXP"), kMax);
  EXPECT_EQ(store().GetInt("GamesLost"), kMax);
}

}  // namespace
}  // namespace deepfin
