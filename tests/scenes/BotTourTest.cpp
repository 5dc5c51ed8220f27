// The bot's way through the menu: it opens on the menu, plays its mode through the buttons,
// answers the results and comes back, taking the upgrade whenever the coins allow.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "scenes/BotTour.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class BotTourRun : public testing::EngineFixture {};

TEST_F(BotTourRun, PlaysAModeThroughTheMenuAndComesBack) {
  LaunchSettings s;
  s.bot = true;
  s.throughMenu = true;
  s.mode = Modes::Sword;
  ASSERT_EQ(StartGame(*e, s), "");
  bool sawMatch = false;
  for (int i = 0; i < 60 * 240 && !BotTourFinished(); ++i) {
    e->Step(1.0f / 60);
    sawMatch = sawMatch || e->activeSceneName() == Constants::swordLevelsScene;
  }
  ASSERT_TRUE(BotTourFinished());
  EXPECT_TRUE(sawMatch);
  EXPECT_EQ(e->activeSceneName(), Constants::menuScene);
  const nlohmann::json r = RunReport(*e, 0);
  EXPECT_EQ(r["mode"], "Sword");
  ASSERT_TRUE(r["result"] == "won" || r["result"] == "lost") << r.dump();
  const auto& actions = BotTour::instance->menuActions();
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions[0], "play:Sword");
  if (r["result"] == "won") {
    // A won match raises the game level, which brings the first-upgrade gift: enough coins for
    // an upgrade, which the bot takes.
    EXPECT_EQ(r["gameLevel"], 1);
    EXPECT_NE(std::find(actions.begin(), actions.end(), "upgrade"), actions.end()) << r.dump();
    EXPECT_GE(store().GetInt(Constants::playerLevel), 12);
  }
  EXPECT_EQ(r["menuActions"].size(), actions.size());
}

}  // namespace
}  // namespace deepfin
