/*
 * Runs a match headless and checks how the manager starts it, offers revives and ends it. Begin
 * picks the mode, builds catalogue, manager, UI and player, then runs one frame, in which the
 * manager publishes the player through its statics. Tests then kill the player, call the
 * end-of-match methods or let the clock run, and read the outcome from panels, time scale and the
 * profile store. Mode, game level, reward type and current manager are static, so they are shared
 * between the manager and the tests. Loops over cases call TearDown and SetUp first, so that one
 * case's store and scene do not leak into the next.
 */
#include "match/GameManager.h"

#include <gtest/gtest.h>

#include <string>

#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/TimerIO.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "services/AdsManager.h"
#include "services/InAppReviewManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

class GameManagerTest : public testing::EngineFixture {
 protected:
  // The mode has to be set before the match is built and the player has to exist before the frame
  // runs, because that first frame is when the manager reads both. A test that must change the
  // manager earlier cannot use this helper.
  void Begin(Modes mode) {
    MenuManager::modeSelected = mode;
    testing::InstallCatalogue(*e);
    m = testing::MakeMatch(*e);
    player = testing::BarePlayer(*e);
    Frames(1);
  }
  // Sets whether the fake platform has a video ready and registers the ads manager by hand, so it
  // can be used without running another frame. Call it after Begin, once the scene exists.
  void Videos(bool available) {
    engine::Engine::ConstructionScope scope(*e);
    static_cast<engine::FakeRewardedVideo&>(*e->platform().video).ready = available;
    auto* ads = e->CreateObject("Ads")->AddComponent<AdsManager>();
    AdsManager::instance = ads;
  }
  // The next match of the same scene: a fresh manager.
  void NextMatch() {
    // The old manager goes first, since an ended match ignores further endings. The store, the
    // static game level and the UI stay, which lets counts build up over several matches.
    e->DestroyImmediate(&m.manager->gameObject());
    engine::Engine::ConstructionScope scope(*e);
    m.manager = e->CreateObject("GameManager")->AddComponent<GameManager>();
  }
  // Finds the text anywhere in a captured line. The review test expects no match after earlier
  // cases logged one, so it relies on the fixture's reset between cases.
  bool Logged(const std::string& text) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel->activeSelf(); }

  // Both point into the current scene, so after a TearDown and SetUp they must be refilled before
  // use.
  testing::Match m;
  testing::Fish player;
};

TEST_F(GameManagerTest, FirstFramePublishesThePlayerAndRestartsTime) {
  // Stopped time is what a finished arena match leaves behind; the new match has to set it going
  // again.
  e->time().timeScale = 0;
  Begin(Modes::IO);
  EXPECT_EQ(e->time().timeScale, 1);
  EXPECT_EQ(GameManager::instance.get(), m.manager);
  EXPECT_EQ(m.manager->player.get(), player.root);
  EXPECT_EQ(GameManager::playerController.get(), player.root->GetComponent<PlayerController>());
  EXPECT_EQ(GameManager::playerStats.get(), player.stats);
}

TEST_F(GameManagerTest, UnlimitedModesStartTheDifficultyIncrease) {
  for (Modes mode : {Modes::IO, Modes::UnlimitedIO, Modes::UnlimitedSword}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TearDown();
    SetUp();
    MenuManager::modeSelected = mode;
    m = testing::MakeMatch(*e);
    // The template must be in place before the first frame, when the manager makes its copy, which
    // is why this test builds the match itself instead of calling Begin.
    m.manager->difficultyIncreaser =
        engine::MakeTemplate("DifficultyIncrease", [](engine::GameObject&) {});
    Frames(1);
    EXPECT_EQ(testing::CountNamed(*e, "DifficultyIncrease"), IsUnlimitedMode(mode) ? 1 : 0);
  }
}

TEST_F(GameManagerTest, ASecondManagerTakesOverFromTheFirst) {
  Begin(Modes::IO);
  GameManager* first = m.manager;
  // This reference turns false once its object is destroyed, so it can be tested later where the
  // raw pointer could not.
  engine::Ref<GameManager> firstRef(first);
  engine::GameObject* other;
  {
    engine::Engine::ConstructionScope scope(*e);
    other = e->CreateObject("GameManager2");
    other->AddComponent<GameManager>();
  }
  Frames(1);
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(GameManager::instance.get(), other->GetComponent<GameManager>());
}

// ---- game over --------------------------------------------------------------------------

struct ReviveCase {
  const char* name;
  Modes mode;
  float clock;  // seconds the match clock has run before the first death (IO and Sword)
  // Whether a rewarded video is ready; without one the video offer is left out of the sequence.
  bool video;
  bool killedByBoss;
  const char* offers;  // what each death in turn brings
};

// The free revive depends on mode and clock: in IO a death at 8 s still gets it and one at 10.5 s
// does not, while the unlimited modes skip it even at 5 s. A boss kill in Tap ends the match with
// no offer at all.
const ReviveCase kRevives[] = {
    {"Tap with videos", Modes::Tap, 0, true, false, "free charm video fail"},
    {"Tap without videos", Modes::Tap, 0, false, false, "free charm fail"},
    {"Tap lost to the boss", Modes::Tap, 0, true, true, "fail"},
    {"IO early death", Modes::IO, 8, true, false, "free charm video fail"},
    {"IO late first death", Modes::IO, 10.5f, true, false, "charm video fail"},
    {"Sword early death without videos", Modes::Sword, 8, false, false, "free charm fail"},
    {"UnlimitedIO early death", Modes::UnlimitedIO, 5, true, false, "charm video fail"},
    {"UnlimitedSword without videos", Modes::UnlimitedSword, 5, false, false, "charm fail"},
};

// Kills the player again and again, writes down which panel each death opens, and compares the
// joined words with the row's list.
TEST_F(GameManagerTest, GameOverOffersFreeThenSecondChanceThenVideoRevivesInOrder) {
  for (const ReviveCase& c : kRevives) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Begin(c.mode);
    Videos(c.video);
    testing::Fish killer = testing::BareEnemy(*e, {5, 5});
    if (c.killedByBoss) killer.root->SetTag("Boss");
    // The manager judges the killer through this field, so the tag and the link must both be set
    // before the first death.
    static_cast<PlayerStat*>(player.stats)->lastEnemy = killer.stats;
    m.ui->timer->StartClock();
    Seconds(c.mode == Modes::Tap ? 0.2f : c.clock);

    std::string offers;
    // The longest sequence has four entries, so five deaths are enough and the loop cannot run on
    // if the match fails to end.
    for (int death = 0; death < 5; ++death) {
      player.stats->Death();
      EXPECT_FALSE(Shown(m.ui->hudPanel));
      std::string offer;
      if (Shown(m.ui->freeRevivePanel)) offer = "free";
      // Appending rather than assigning makes two panels open at once show up as a joined word
      // such as "charmvideo", which matches no row and stops the loop.
      if (Shown(m.ui->charmRevivePanel)) offer += "charm";
      if (Shown(m.ui->revivePanel)) offer += "video";
      if (Shown(m.ui->gameOverPanel) || m.ui->completePanel->opened) offer += "fail";
      offers += (offers.empty() ? "" : " ") + offer;
      if (offer != "free" && offer != "charm" && offer != "video") break;
      // The player takes the revive: the panel closes and the fish comes back.
      for (auto* panel : {&m.ui->freeRevivePanel, &m.ui->charmRevivePanel, &m.ui->revivePanel})
        (*panel)->SetActive(false);
      // These flags stand for the player having accepted the offer, so the next death moves on to
      // the following one. The free revive needs no flag from here.
      if (offer == "charm") m.manager->revivedWithCharm = true;
      if (offer == "video") m.manager->reviveAdShown = true;
      // The HUD is shown again so that the next death has something to hide.
      m.ui->hudPanel->SetActive(true);
      player.root->SetActive(true);
      Frames(1);
    }
    EXPECT_EQ(offers, c.offers);
    if (c.mode == Modes::Tap) {
      EXPECT_TRUE(Shown(m.ui->gameOverPanel));
      EXPECT_FALSE(m.ui->completePanel->opened);
    } else {
      EXPECT_TRUE(m.ui->completePanel->opened);
      EXPECT_TRUE(m.ui->completePanel->failed);
    }
  }
}

// ---- the end of a match ---------------------------------------------------------------

TEST_F(GameManagerTest, CompletedMatchesCycleLevelsPlayedAndCountTheGameLevel) {
  Begin(Modes::IO);
  MenuManager::gameLevel = 0;
  std::string played;
  for (int match = 0; match < 5; ++match) {
    m.manager->LevelComplete();
    played += std::to_string(store().GetInt("LevelsPlayed"));
    NextMatch();
  }
  // The stored count runs 1, 2, 0, 1, 2 while the game level keeps rising to 5.
  EXPECT_EQ(played, "12012");
  EXPECT_EQ(MenuManager::gameLevel, 5);
  EXPECT_EQ(store().GetInt("gameLevel"), 5);

  // A stored count already beyond the cycle must fall back to 0 rather than go on to 6.
  store().SetInt("LevelsPlayed", 5);
  m.manager->LevelComplete();
  EXPECT_EQ(store().GetInt("LevelsPlayed"), 0);
}

TEST_F(GameManagerTest, ArenaResultsOpenAtOnceWithTheGameStopped) {
  Begin(Modes::IO);
  m.manager->LevelComplete();
  EXPECT_EQ(e->time().timeScale, 0);
  EXPECT_TRUE(m.ui->completePanel->opened);
  EXPECT_FALSE(m.ui->completePanel->failed);
  EXPECT_EQ(store().GetInt("XP"), 100);
  EXPECT_EQ(store().GetInt("HolidayPassXP"), 100);
  EXPECT_EQ(store().GetInt("GamesWon"), 1);
}

TEST_F(GameManagerTest, TapResultsWaitTwoAndAHalfRealSeconds) {
  Begin(Modes::Tap);
  // At half speed 2.4 real seconds are 1.2 game seconds, so a wait measured in game time would
  // still be running at the later check.
  e->time().timeScale = 0.5f;
  m.manager->LevelComplete();
  Seconds(2.4f);
  EXPECT_FALSE(m.ui->completePanel->opened);
  EXPECT_EQ(MenuManager::gameLevel, 0);
  EXPECT_EQ(store().GetInt("LevelsPlayed"), 0) << "written with the results, not before";
  Seconds(0.2f);
  EXPECT_TRUE(m.ui->completePanel->opened);
  EXPECT_EQ(store().GetInt("LevelsPlayed"), 1);
  EXPECT_EQ(e->time().timeScale, 0);
  EXPECT_EQ(MenuManager::gameLevel, 1);
}

TEST_F(GameManagerTest, LostMatchCountsInTheArenaButNotInTap) {
  for (Modes mode : {Modes::IO, Modes::Tap}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TearDown();
    SetUp();
    Begin(mode);
    MenuManager::gameLevel = 4;
    m.manager->LevelFail();
    Seconds(3);
    const bool arena = mode != Modes::Tap;
    EXPECT_EQ(MenuManager::gameLevel, arena ? 5 : 4);
    // In Tap nothing is written, so the store gives 0 although the static level is 4.
    EXPECT_EQ(store().GetInt("gameLevel"), arena ? 5 : 0);
    EXPECT_EQ(store().GetInt("LevelsPlayed"), arena ? 1 : 0);
    EXPECT_EQ(m.ui->completePanel->opened, arena);
    EXPECT_EQ(Shown(m.ui->gameOverPanel), !arena);
    if (arena) {
      EXPECT_TRUE(m.ui->completePanel->failed);
      EXPECT_EQ(store().GetInt("XP"), 50);
      EXPECT_EQ(store().GetInt("GamesLost"), 1);
    }
    EXPECT_EQ(e->time().timeScale, arena ? 0 : 1);
  }
}

TEST_F(GameManagerTest, AMatchEndsOnlyOnce) {
  Begin(Modes::IO);
  MenuManager::gameLevel = 1;
  m.manager->LevelComplete();
  m.manager->LevelFail();
  m.manager->LevelComplete();
  EXPECT_EQ(MenuManager::gameLevel, 2);
  EXPECT_EQ(store().GetInt("LevelsPlayed"), 1);
  EXPECT_EQ(store().GetInt("GamesWon"), 1);
  EXPECT_EQ(store().GetInt("GamesLost"), 0);
  // A second payout would show here as 150 or more.
  EXPECT_EQ(store().GetInt("XP"), 100);
}

TEST_F(GameManagerTest, ReviewIsRequestedOnceTheThirdMatchIsBehind) {
  struct Case {
    int gameLevel;
    int reviewShown;
    bool reviewManager;
    bool requested;
  } cases[] = {
      {2, 0, true, false},
      {3, 0, true, true},
      {3, 0, false, true},  // the log line is written all the same
      {8, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameLevel * 100 + c.reviewShown * 10 + c.reviewManager);
    TearDown();
    SetUp();
    Begin(Modes::Sword);
    InAppReviewManager* review = nullptr;
    if (c.reviewManager) {
      engine::Engine::ConstructionScope scope(*e);
      review = e->CreateObject("Review")->AddComponent<InAppReviewManager>();
    }
    store().SetInt("ReviewShown", c.reviewShown);
    MenuManager::gameLevel = c.gameLevel;
    m.manager->LevelComplete();
    EXPECT_EQ(Logged("request review"), c.requested);
    if (review) {
      EXPECT_EQ(review->requests, c.requested ? 1 : 0);
    }
    EXPECT_EQ(store().GetInt("gameLevel"), c.gameLevel + 1);
  }
}

TEST_F(GameManagerTest, TheClockRunningOutCompletesTheMatch) {
  // The stored 20 gives a clock of 110 s. The steps reach 109.9 s, still running, and then 110.1
  // s, just past the end.
  store().SetInt("IOTime", 20);
  Begin(Modes::IO);
  TimerIO* timer = m.ui->timer.get();
  m.ui->TapToPlayIO();
  Seconds(10.5f);
  EXPECT_NEAR(timer->GetTimeSpent(), 10.5f, 0.03f);
  Seconds(99.4f);
  EXPECT_FALSE(m.ui->completePanel->opened);
  Seconds(0.2f);
  EXPECT_TRUE(m.ui->completePanel->opened);
  EXPECT_FALSE(m.ui->completePanel->failed);
  EXPECT_EQ(timer->timerValue, 0);
}

TEST_F(GameManagerTest, PowerUpButtonShowsAVideoOnlyWhenOneIsAvailable) {
  for (bool available : {false, true}) {
    SCOPED_TRACE(available);
    TearDown();
    SetUp();
    Begin(Modes::IO);
    Videos(available);
    m.manager->IOPower3XBtn();
    EXPECT_EQ(AdsManager::instance->shownCount, available ? 1 : 0);
    // With no video ready the button must leave the reward type at Continue, so that no power-up
    // is pending.
    EXPECT_EQ(AdsManager::rewardType, available ? RewardType::IOPower3X : RewardType::Continue);
  }
}

TEST_F(GameManagerTest, QuitEndsTheApp) {
  Begin(Modes::IO);
  m.manager->QuitYes();
  EXPECT_TRUE(e->quitRequested());
}

}  // namespace
}  // namespace deepfin
