// The start-up path as the app runs it: a second after the splash the video service wakes,
// classifies the device, applies the offline rule, starts the video network and opens the
// menu a frame later; the offline panel holds the start until a retry finds a network; the
// return reminders wake a little after the start; and the device class reaches the arena.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/EnemyController.h"
#include "engine/core/Engine.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "services/OpenAdOrLoadScene.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class Launch : public testing::EngineFixture {
 protected:
  engine::FakeRewardedVideo& video() {
    return static_cast<engine::FakeRewardedVideo&>(*e->platform().video);
  }
  engine::FakeMemoryInfo& memory() {
    return static_cast<engine::FakeMemoryInfo&>(*e->platform().memory);
  }
  engine::FakeNetworkReachability& network() {
    return static_cast<engine::FakeNetworkReachability&>(*e->platform().network);
  }
  // Starts the game and runs until the video service wakes; returns the real time it woke at.
  double StartUntilTheServiceWakes(const LaunchSettings& s = {}) {
    EXPECT_EQ(StartGame(*e, s), "");
    for (int i = 0; i < 100 && !AdsManager::instance; ++i) Frames(1);
    EXPECT_NE(AdsManager::instance.get(), nullptr);
    return e->time().unscaledTime;
  }
  // Frames until the active scene is `scene`, up to `limit`; -1 if it never is.
  int FramesUntil(const std::string& scene, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (e->activeSceneName() == scene) return i;
      Frames(1);
    }
    return e->activeSceneName() == scene ? limit : -1;
  }
  bool PanelShown() {
    AdsManager* ads = AdsManager::instance.get();
    return ads && ads->noNetNoPlay && ads->noNetNoPlay->activeInHierarchy();
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Launch, TheServiceWakesAfterASecondAndTheNextSceneFollowsUnlessTheOfflineRuleHolds) {
  struct Case {
    const char* name;
    bool online;
    double freeMb;
    bool queryFails;
    bool started;  // the network is started
    bool blocked;  // the offline panel holds the start
  };
  const Case cases[] = {
      {"online", true, 100, false, true, false},
      {"online, little memory", true, 40, false, false, false},
      {"offline, little memory", false, 49.5, false, false, false},
      {"offline, memory to spare", false, 50, false, false, true},
      {"offline, memory unknown", false, 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    network().reachable = c.online;
    memory().availableMb = c.freeMb;
    memory().fails = c.queryFails;
    EXPECT_NEAR(StartUntilTheServiceWakes(), 1.0, 0.03);
    EXPECT_EQ(e->activeSceneName(), "Startup");
    if (c.blocked) {
      Frames(1);
      EXPECT_TRUE(PanelShown());
      EXPECT_EQ(FramesUntil(Constants::menuScene, 250), -1) << "the start goes no further";
      EXPECT_EQ(store().GetInt("UserSession"), 1) << "the profile manager woke at 2 s";
    } else {
      // It starts in the frame after it woke, and the menu opens a frame after that.
      EXPECT_EQ(FramesUntil(Constants::menuScene), 2);
      EXPECT_FALSE(PanelShown());
      Seconds(3);
      EXPECT_EQ(store().GetInt("UserSession"), 1)
          << "the start-up's profile manager went with its scene; the menu made one on first use";
    }
    EXPECT_TRUE(video().mainThreadEvents || c.blocked);
    EXPECT_EQ(video().initializations, c.started ? 1 : 0);
  }
}

TEST_F(Launch, TheNetworksStartIsLoggedAdapterByAdapterAndMayComeAfterTheMenu) {
  network().reachable = true;
  memory().availableMb = 100;
  StartUntilTheServiceWakes();
  ASSERT_EQ(FramesUntil(Constants::menuScene), 2);
  EXPECT_FALSE(AdsManager::instance->_isInitialized);
  ASSERT_TRUE(video().CompleteInitialize(
      std::vector<engine::AdapterState>{{"Alpha", true, ""}, {"Beta", false, "timed out"}}));
  EXPECT_TRUE(Logged("[info] Adapter: Alpha is initialized."));
  EXPECT_TRUE(Logged("[info] Adapter: Beta not ready."));
  EXPECT_TRUE(Logged("[info] Ads initialized"));
  EXPECT_TRUE(AdsManager::instance->_isInitialized);
}

TEST_F(Launch, OfflineTheRetryBringsThePanelBackUntilTheNetworkIsThere) {
  memory().availableMb = 100;
  StartUntilTheServiceWakes();
  Frames(1);
  ASSERT_TRUE(PanelShown());
  ClickOn("Retry");
  EXPECT_FALSE(PanelShown());
  Seconds(0.9f);
  EXPECT_FALSE(PanelShown());
  Seconds(0.15f);
  EXPECT_TRUE(PanelShown()) << "back a second after the press";

  network().reachable = true;
  ClickOn("Retry");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(video().initializations, 1);
  EXPECT_GE(FramesUntil(Constants::menuScene, 5), 0) << "the start goes on";
  Seconds(2);
  EXPECT_FALSE(PanelShown());
}

// The network's start failed; later a video ends offline and its check shows the panel in the
// menu. The retry starts the network again and leaves the menu where it is.
TEST_F(Launch, ARetryAfterTheStartStaysInTheSceneItIsIn) {
  network().reachable = true;
  memory().availableMb = 100;
  StartUntilTheServiceWakes();
  ASSERT_GE(FramesUntil(Constants::menuScene), 0);
  ASSERT_TRUE(video().CompleteInitialize(std::nullopt));
  EXPECT_TRUE(Logged("[error] Ads initialization failed"));
  EXPECT_FALSE(AdsManager::instance->_isInitialized);

  network().reachable = false;
  store().SetInt("flag", 1);  // a video was shown
  e->SetFocus(false);
  e->SetFocus(true);
  ASSERT_TRUE(PanelShown());
  network().reachable = true;
  ClickOn("Retry");
  EXPECT_EQ(video().initializations, 2);
  Seconds(1);
  EXPECT_EQ(e->activeSceneName(), Constants::menuScene);
  EXPECT_FALSE(PanelShown());
}

// Stands in for the return reminders: notes when it wakes.
class Reminders : public engine::Behaviour {
 public:
  static inline double wokeAt = -1;

 protected:
  void Awake() override { wokeAt = engine().time().time; }
};

TEST_F(Launch, TheFirstVideoIsLoadedAndTheRemindersWakeALittleAfterTheStartOnce) {
  Reminders::wokeAt = -1;
  e->resources().Register(
      engine::MakeTemplate(OpenAdOrLoadScene::kRemindersTemplate,
                           [](engine::GameObject& o) { o.AddComponent<Reminders>(); }));
  video().holdLoads = true;
  StartUntilTheServiceWakes();
  ASSERT_GE(FramesUntil(Constants::menuScene), 0);
  EXPECT_EQ(Reminders::wokeAt, -1);
  while (video().FailLoad("no fill")) {  // whatever the menu asked for
  }
  const int loads = video().loads;
  Seconds(1.2f);  // 2.1 s from the start
  EXPECT_EQ(video().loads, loads + 1) << "the start-up path's own request";
  Seconds(0.7f);
  EXPECT_EQ(Reminders::wokeAt, -1);
  Seconds(0.3f);
  EXPECT_NEAR(Reminders::wokeAt, 3.1, 0.05) << "in game seconds from the start";
  const double first = Reminders::wokeAt;
  e->LoadScene(Constants::menuScene);
  Seconds(5);
  EXPECT_EQ(Reminders::wokeAt, first) << "once per app run, not per menu visit";
}

// A weak phone drops the arena's costly work: fewer enemies the less memory it has.
TEST_F(Launch, TheDeviceClassFromTheMemoryReachesTheArena) {
  std::vector<std::size_t> enemies;
  for (double totalMb : {1000.0, 2000.0, 4096.0}) {
    SCOPED_TRACE(totalMb);
    TearDown();
    SetUp();
    memory().totalMb = totalMb;
    LaunchSettings s;
    s.mode = Modes::IO;
    StartUntilTheServiceWakes(s);
    ASSERT_GE(FramesUntil(Constants::ioLevelsScene), 0);
    Seconds(6);  // all are out by then
    enemies.push_back(e->FindObjectsOfType<EnemyController>(true).size());
  }
  EXPECT_LT(enemies[0], enemies[1]);
  EXPECT_LT(enemies[1], enemies[2]);
}

}  // namespace
}  // namespace deepfin
