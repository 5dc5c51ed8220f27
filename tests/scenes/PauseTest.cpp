// Pausing a match from the keyboard and the corner button.
#include <gtest/gtest.h>

#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using PauseRun = testing::EngineFixture;

TEST_F(PauseRun, EscapePausesAndResumesARunningMatchButNotItsPanels) {
  LaunchSettings s;
  s.mode = Modes::IO;
  ASSERT_EQ(StartGame(*e, s), "");
  Seconds(3);
  UiManager* ui = UiManager::instance.get();
  ASSERT_NE(ui, nullptr);
  PressKey(engine::Key::Escape);
  EXPECT_EQ(e->time().timeScale, 0);
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  EXPECT_TRUE(GameManager::playerStats->immune) << "nothing eats a paused player";
  PressKey(engine::Key::Escape);
  EXPECT_EQ(e->time().timeScale, 1);
  EXPECT_FALSE(ui->pausePanel->activeSelf());
  EXPECT_FALSE(GameManager::playerStats->immune);

  // Under the results the game is stopped for good; Escape does not bring it back.
  GameManager::instance->LevelComplete();
  for (int i = 0; i < 300 && !MatchOver(*e); ++i) Frames(1);
  ASSERT_TRUE(MatchOver(*e));
  PressKey(engine::Key::Escape);
  PressKey(engine::Key::Escape);
  EXPECT_EQ(e->time().timeScale, 0);
  EXPECT_FALSE(ui->pausePanel->activeSelf());
}

}  // namespace
}  // namespace deepfin
