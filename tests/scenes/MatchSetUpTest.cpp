// What a match takes over when it opens without the menu (straight from the command line, or
// another go from the results): the stored game and player levels, and the menu's difficulty
// rather than one an endless match left behind.
#include <gtest/gtest.h>

#include <string>

#include "arena/DifficultyIncreaseWithTime.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class MatchSetUp : public testing::EngineFixture {
 protected:
  // Opens the game as `deepfin --mode <mode>` does and waits for the match scene.
  void Launch(Modes mode) {
    LaunchSettings s;
    s.mode = mode;
    ASSERT_EQ(StartGame(*e, s), "");
    WaitForScene(SceneOfMode(mode));
    Seconds(1);
  }
  void WaitForScene(const std::string& scene) {
    ASSERT_TRUE(FramesUntilScene(scene)) << e->activeSceneName();
  }
  // Ends the match as lost and waits for the results to pay.
  void LoseMatch() {
    ASSERT_NE(GameManager::instance.get(), nullptr);
    GameManager::instance->LevelFail();
    for (int i = 0; i < 300 && !MatchOver(*e); ++i) Frames(1);
    ASSERT_TRUE(MatchOver(*e));
  }
};

TEST_F(MatchSetUp, AMatchFromTheCommandLineStartsFromTheStoredLevels) {
  store().SetInt("gameLevel", 5);
  store().SetInt(Constants::playerLevel, 37);
  Launch(Modes::IO);
  EXPECT_EQ(MenuManager::gameLevel, 5);
  ASSERT_NE(GameManager::playerStats.get(), nullptr);
  EXPECT_EQ(GameManager::playerStats->Level(), 37);
  LoseMatch();
  EXPECT_EQ(store().GetInt("gameLevel"), 6) << "a completed arena match adds one";
}

TEST_F(MatchSetUp, AReplayAfterAnEndlessMatchStartsAtTheMenusDifficulty) {
  store().SetInt("GamesWon", 5);  // the menu would hand on Medium, also after one more loss
  Launch(Modes::UnlimitedIO);
  EXPECT_EQ(MenuManager::difficulltyLevel, DifficulltyLevel::Medium);
  auto* increaser = e->FindObjectOfType<DifficultyIncreaseWithTime>();
  ASSERT_NE(increaser, nullptr);
  for (int step = 0; step < 3 && MenuManager::difficulltyLevel != DifficulltyLevel::VeryHard;
       ++step) {
    increaser->timerValue = 0;
    Frames(2);
  }
  ASSERT_EQ(MenuManager::difficulltyLevel, DifficulltyLevel::VeryHard);
  LoseMatch();
  ClickOn("Again");
  Frames(3);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  EXPECT_EQ(MenuManager::modeSelected, Modes::UnlimitedIO);
  EXPECT_EQ(MenuManager::difficulltyLevel, DifficulltyLevel::Medium);
}

TEST_F(MatchSetUp, AMatchTheMenuOpenedKeepsTheMenusDifficultyAndAReplayTakesItAgain) {
  ASSERT_EQ(StartGame(*e, {}), "");
  WaitForScene(Constants::menuScene);
  Seconds(1.5f);
  ASSERT_NE(MenuManager::instance.get(), nullptr);
  MenuManager::difficulltyLevel = DifficulltyLevel::Hard;  // the menu's difficulty switch
  MenuManager::instance->ModeSelect(static_cast<int>(Modes::IO));
  WaitForScene(Constants::ioLevelsScene);
  Seconds(1.5f);  // the loading cover takes the pointer until it has gone
  EXPECT_EQ(MenuManager::difficulltyLevel, DifficulltyLevel::Hard);
  EXPECT_FALSE(MenuManager::matchFromMenu) << "every match clears it";
  LoseMatch();
  ClickOn("Again");
  Frames(3);
  EXPECT_EQ(MenuManager::difficulltyLevel, DifficulltyLevel::Easy) << "no wins yet: Easy";
}

}  // namespace
}  // namespace deepfin
