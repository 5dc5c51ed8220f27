// The bot's way through the menu: it opens on the menu, plays its mode through the buttons,
// answers the results and comes back, taking the upgrade whenever the coins allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "scenes/BotTour.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

// A video the bot happens to start plays to its end as in the game's own runs (a scripted one
// would stay on screen, and hold the panel under it, for good).
class BotTourRun : public testing::EngineFixture {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override {
    o.platform.video = std::make_shared<engine::DesktopRewardedVideo>();
  }
};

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
  ASSERT_TRUE(BotTourFinished()) << RunReport(*e, 0).dump();
  EXPECT_TRUE(sawMatch);
  EXPECT_EQ(e->activeSceneName(), Constants::menuScene);
  const nlohmann::json r = RunReport(*e, 0);
  EXPECT_EQ(r["mode"], "Sword");
  ASSERT_TRUE(r["result"] == "won" || r["result"] == "lost") << r.dump();
  const auto& actions = BotTour::instance->menuActions();
  EXPECT_NE(std::find(actions.begin(), actions.end(), "play:Sword"), actions.end())
      << ::testing::PrintToString(actions);
  if (r["result"] == "won") {
    // A won match raises the game level, which brings the first-upgrade gift: enough coins for
    // an upgrade, which the bot takes.
    EXPECT_EQ(r["gameLevel"], 1);
    const auto upgrade = std::find_if(actions.begin(), actions.end(), [](const std::string& a) {
      return a.starts_with("upgrade:coins:");
    });
    ASSERT_NE(upgrade, actions.end()) << r.dump();
    EXPECT_EQ(upgrade->find(":paid:"), std::string::npos) << "paid as its button said";
    EXPECT_GE(store().GetInt(Constants::playerLevel), 12);
  }
  EXPECT_EQ(r["menuActions"].size(), actions.size());
}

// An endless mode waits behind its video: the bot watches it and plays the arena; its press
// alone is not a match played.
TEST_F(BotTourRun, PlaysAnEndlessModeAfterItsVideo) {
  LaunchSettings s;
  s.bot = true;
  s.throughMenu = true;
  s.mode = Modes::UnlimitedSword;
  ASSERT_EQ(StartGame(*e, s), "");
  for (int i = 0; i < 60 * 60 && e->activeSceneName() != Constants::swordLevelsScene; ++i)
    e->Step(1.0f / 60);
  ASSERT_EQ(e->activeSceneName(), Constants::swordLevelsScene);
  EXPECT_FALSE(BotTourFinished());
  EXPECT_EQ(MenuManager::modeSelected, Modes::UnlimitedSword);
  for (int i = 0; i < 60 * 20; ++i) e->Step(1.0f / 60);
  EXPECT_GT(RunReport(*e, 0)["timeSpent"].get<double>(), 5.0) << "the fish swims";
}

// A player with coins to spend: the bot takes the first daily gift, the first pass level on both
// tracks and a random fish before it plays, and the profile shows each of them.
TEST_F(BotTourRun, TakesWhatTheMenuOffersBeforeItPlays) {
  store().SetInt(Constants::coinsPref, 6000);
  store().SetInt(Constants::gemsPref, 30);
  // The world-time service never answers: after its guard the clock takes the device's time.
  static_cast<engine::FakeNetworkReachability&>(*e->platform().network).reachable = true;
  // A day inside the holiday pass's window.
  static_cast<engine::FakeDeviceClock&>(*e->platform().clock).now =
      std::chrono::sys_days{std::chrono::year{2027} / 1 / 2} + std::chrono::hours{9};
  LaunchSettings s;
  s.bot = true;
  s.throughMenu = true;
  s.mode = Modes::IO;
  ASSERT_EQ(StartGame(*e, s), "");
  for (int i = 0; i < 60 * 300 && !BotTourFinished(); ++i) e->Step(1.0f / 60);
  ASSERT_TRUE(BotTourFinished()) << ::testing::PrintToString(BotTour::instance->menuActions());
  const auto& actions = BotTour::instance->menuActions();
  auto did = [&](const char* a) {
    return std::find(actions.begin(), actions.end(), a) != actions.end();
  };
  for (const char* a : {"daily:1", "pass:free:1", "pass:gold:1", "shop:fish:coins", "play:IO"})
    EXPECT_TRUE(did(a)) << a << " missing from " << ::testing::PrintToString(actions);
  EXPECT_LT(std::find(actions.begin(), actions.end(), "shop:fish:coins"),
            std::find(actions.begin(), actions.end(), "play:IO"))
      << "it shops before it plays";
  const bool spun = std::any_of(actions.begin(), actions.end(),
                                [](const std::string& a) { return a.starts_with("wheel:free:"); });
  EXPECT_TRUE(spun) << "the free spin, claimed";
  EXPECT_FALSE(store().HasKey("WheelRewardWaiting")) << "nothing left on the wheel";
  EXPECT_EQ(store().GetString("LastWheelSpinDate").substr(0, 10), "2027-01-02") << "spun today";
  EXPECT_EQ(store().GetInt("DailyRewardClaimed_0"), 1);
  EXPECT_EQ(store().GetInt("FreePassRewardClaimed1"), 1);
  EXPECT_EQ(store().GetInt("GoldPassRewardClaimed1"), 1);
  int fishOwned = 0;
  for (int i = 0; i < 30; ++i) fishOwned += store().GetInt("Fish" + std::to_string(i)) == 1;
  EXPECT_GE(fishOwned, 2) << "the first fish and the one it drew";
}

}  // namespace
}  // namespace deepfin
