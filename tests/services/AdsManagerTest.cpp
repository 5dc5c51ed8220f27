// The video service on the scripted network: when a press shows a video and after how long,
// the load and show handlers with their log lines, the pause while the app is out of focus with
// the offline check after a video, the device class, and the grants of a watched video (the
// service's profile part, then the part a scene registered), each failure logged and survived.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "scenes/Catalogue.h"
#include "scenes/Scenes.h"
#include "services/AdsManager.h"
#include "services/GDPRScript.h"
#include "services/MemoryCheck.h"
#include "support/EngineFixture.h"
#include "support/FishHelpers.h"

namespace deepfin {
namespace {

// Each test gets a real AdsManager on an engine whose video, memory and network services are
// fakes. A test scripts the fakes, presses through Press or Watch, lets engine frames pass and
// then reads the profile store, the overlay objects and the captured log. Several tests call
// TearDown and SetUp again inside a loop, so ads is assigned anew in SetUp and must not be cached
// across such a rebuild.
class Videos : public testing::EngineFixture {
 public:  // the cases of a table reach into it
  void SetUp() override {
    // The base runs first because it creates the engine that the following lines use.
    EngineFixture::SetUp();
    RegisterProfileTemplates(*e);
    ads = MakeServices(*e, true)->GetComponent<AdsManager>();
    ASSERT_EQ(AdsManager::instance.get(), ads);
    // One frame lets the service start, which also writes its memory note to the log.
    Frames(1);
  }
  engine::FakeRewardedVideo& video() {
    // The cast is unchecked, so the fixture must keep building its engine with the fake platform
    // services. The same holds for memory() and network().
    return static_cast<engine::FakeRewardedVideo&>(*e->platform().video);
  }
  engine::FakeMemoryInfo& memory() {
    return static_cast<engine::FakeMemoryInfo&>(*e->platform().memory);
  }
  engine::FakeNetworkReachability& network() {
    return static_cast<engine::FakeNetworkReachability&>(*e->platform().network);
  }
  // A press of a video button, in the order every caller follows.
  bool Press(RewardType reward) {
    // This call has a side effect: with no video held and none loading it requests a load. The
    // fake answers within the call unless holdLoads is set, which is why a first press succeeds in
    // most tests.
    if (!ads->IsRewardedAvailable()) return false;
    // The reward goes into a static that GetReward reads when the video ends, so it has to be set
    // before the show. A refused press returns earlier and leaves the last value alone.
    AdsManager::rewardType = reward;
    ads->ShowRewarded();
    return true;
  }
  // A video for `reward` watched to the end.
  void Watch(RewardType reward) {
    // A failed ASSERT in this helper ends Watch but not the test that called it, so later
    // expectations still run and may fail as a consequence.
    ASSERT_TRUE(Press(reward));
    // The overlay comes after 0.5 s and the video 1 s after that, so 1.5 s is just enough for
    // Finish to have a video to end.
    Seconds(1.5f);
    ASSERT_TRUE(video().Finish(true));
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // A null reference counts as not shown, so an EXPECT_FALSE on this also passes when the object
  // was never made.
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

  AdsManager* ads = nullptr;
};

// ---- when a press shows a video --------------------------------------------------------------

TEST_F(Videos, APressWithNothingLoadedStartsALoadAndAPressAfterItShowsTheVideoSoon) {
  video().holdLoads = true;
  EXPECT_FALSE(Press(RewardType::upgrade)) << "nothing held, nothing loading";
  EXPECT_EQ(video().loads, 1);
  EXPECT_EQ(video().lastAdUnitId, ads->rewardedID);
  EXPECT_FALSE(Press(RewardType::upgrade)) << "still loading: no second load";
  EXPECT_EQ(video().loads, 1);
  Seconds(5);
  EXPECT_EQ(video().shows, 0) << "that press showed nothing";
  EXPECT_FALSE(Shown(ads->loadingAd));

  ASSERT_TRUE(video().CompleteLoad());
  ASSERT_TRUE(Press(RewardType::IOTime));
  Seconds(0.46f);
  EXPECT_FALSE(Shown(ads->loadingAd));
  Seconds(0.06f);
  EXPECT_TRUE(Shown(ads->loadingAd)) << "the overlay after 0.5 s";
  e->time().timeScale = 0;  // real time: the wait does not stop with the game
  Seconds(0.92f);
  EXPECT_EQ(video().shows, 0);
  EXPECT_EQ(store().GetInt("flag"), 0);
  Seconds(0.06f);
  EXPECT_EQ(video().shows, 1) << "and the video 1 s later";
  EXPECT_EQ(store().GetInt("flag"), 1);
  EXPECT_FALSE(e->hasFocus()) << "the video has the focus";

  ASSERT_TRUE(video().Finish(true));
  EXPECT_EQ(store().GetInt("IOTime"), 10);
  EXPECT_FALSE(Shown(ads->loadingAd)) << "the focus came back";
  EXPECT_EQ(store().GetInt("flag"), 0);
  EXPECT_EQ(e->time().timeScale, 0) << "the game's own stop outlasts the video";
  EXPECT_EQ(video().loads, 2) << "closing loads the next";
}

// ShowRewarded by the state of the held video, and what its wait ends in.
TEST_F(Videos, ShowRewardedWaitsByTheStateOfTheHeldVideo) {
  // A case is run as before, ShowRewarded, one second of waiting, during, and then up to six more
  // seconds of watching for the show.
  struct Case {
    const char* name;
    std::function<void(Videos&)> before;  // the state before the call
    std::function<void(Videos&)> during;  // at 1 s into the wait
    float shownAfter;                     // seconds; 0: never
  };
  const Case cases[] = {
      {"held and showable", [](Videos&) {}, nullptr, 1.5f},
      {"held, not showable now", [](Videos& t) { t.video().canShow = false; },
       [](Videos& t) { t.video().canShow = true; }, 3.5f},
      {"held, never showable", [](Videos& t) { t.video().canShow = false; }, nullptr, 0},
      {"nothing held or loading, loaded in time",
       [](Videos& t) {
         // The availability check ahead of this has already loaded a video, so it is dropped here
         // to get the empty state. ShowRewarded then has to request a load itself, which during
         // can complete.
         t.ads->rewardedVideo = nullptr;
         t.video().holdLoads = true;
       },
       [](Videos& t) { t.video().CompleteLoad(); }, 4.5f},
      {"nothing held or loading, loading too long",
       [](Videos& t) {
         t.ads->rewardedVideo = nullptr;
         t.video().holdLoads = true;
       },
       nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilding the engine gives each case fresh counters and an empty profile. The last case is
    // torn down by the test framework.
    TearDown();
    SetUp();
    ASSERT_TRUE(ads->IsRewardedAvailable());
    c.before(*this);
    AdsManager::rewardType = RewardType::SwordTime;
    ads->ShowRewarded();
    Seconds(1);
    // A nullptr in the table becomes an empty std::function, which tests as false and would throw
    // if called.
    if (c.during) c.during(*this);
    int shownAt = 0;  // frames
    // The loop ends at the first show, and a count of 0 stands for no show within these 300
    // frames, which are 6 s.
    for (int i = 0; i < 300 && !shownAt; ++i) {
      Frames(1);
      // The 50 frames are the second already waited. For the first case the show comes at i = 24,
      // giving 50 + 24 + 1 = 75 frames, and 75 * 0.02 = 1.5 s.
      if (video().shows > 0) shownAt = 50 + i + 1;
    }
    if (c.shownAfter > 0) {
      // The tolerance is one and a half frames, so a show one frame early or late still passes.
      EXPECT_NEAR(shownAt * kFrame, c.shownAfter, 0.03f);
      ASSERT_TRUE(video().Finish(true));
      EXPECT_EQ(store().GetInt("SwordTime"), 10);
    } else {
      EXPECT_EQ(shownAt, 0);
      EXPECT_FALSE(Shown(ads->loadingAd)) << "the overlay does not stay up";
      EXPECT_EQ(store().GetInt("flag"), 0) << "no video: no check after one";
      EXPECT_EQ(store().GetInt("SwordTime"), 0);
      EXPECT_TRUE(Logged("rewarded video: not shown"));
    }
  }
}

TEST_F(Videos, APressWhileALoadIsInFlightDoesNothingButSaySo) {
  ads->rewardedVideo = nullptr;
  video().holdLoads = true;
  ads->RequestRewarded();
  // ShowRewarded is called directly because Press would stop at the availability check while the
  // load is pending.
  ads->ShowRewarded();
  Seconds(6);
  EXPECT_FALSE(Shown(ads->loadingAd));
  EXPECT_EQ(video().shows, 0);
  EXPECT_EQ(video().loads, 1);
  EXPECT_TRUE(Logged("not shown, one is still loading"));
}

// ---- the network's answers -------------------------------------------------------------------

TEST_F(Videos, LoadAnswersAreLoggedAndOnlyAVideoIsKept) {
  struct Case {
    std::function<bool(engine::FakeRewardedVideo&)> answer;
    const char* says;
    bool held;
  };
  const Case cases[] = {
      {[](engine::FakeRewardedVideo& v) { return v.CompleteLoad(); },
       "Rewarded ad loaded with response: fake video", true},
      {[](engine::FakeRewardedVideo& v) { return v.FailLoad("no fill"); },
       "[error] Rewarded ad failed to load with error: no fill", false},
      {[](engine::FakeRewardedVideo& v) { return v.CompleteLoadWithNothing(); },
       "[error] Unexpected error: Rewarded load event fired with null ad and null error.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // The video kept from the first case is dropped, so that held tells about this answer alone.
    ads->rewardedVideo = nullptr;
    video().holdLoads = true;
    ads->RequestRewarded();
    ASSERT_TRUE(ads->isRewardLoading);
    ASSERT_TRUE(c.answer(video()));
    EXPECT_FALSE(ads->isRewardLoading);
    EXPECT_EQ(ads->rewardedVideo != nullptr, c.held);
    EXPECT_TRUE(Logged(c.says));
  }
  // Three requests were made, one per case, so any automatic retry would push the count above 3.
  EXPECT_EQ(video().loads, 3) << "a failed load is not retried by itself";
}

TEST_F(Videos, AVideoTheNetworkRefusesToShowIsForgottenAndTheOverlayGoes) {
  video().failShows = true;
  ASSERT_TRUE(Press(RewardType::OneThousandCoins));
  Seconds(1.6f);
  // The fake counts the attempt even though it refuses the show, so 1 here means that the service
  // asked.
  EXPECT_EQ(video().shows, 1);
  EXPECT_EQ(ads->rewardedVideo, nullptr);
  EXPECT_TRUE(Logged("[error] Rewarded Failed To load  cannot show"));
  EXPECT_FALSE(Shown(ads->loadingAd));
  EXPECT_EQ(video().loads, 1) << "no new load until the next press";
  EXPECT_EQ(store().GetInt(Constants::coinsPref), 0);
}

TEST_F(Videos, TheDebugSwitchAddsTheRequestAndCloseLines) {
  // The false round goes first, so a line logged by the true round cannot be found in it.
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    TearDown();
    SetUp();
    // The switch is set before Watch because the load request, which logs one of the two lines, is
    // made during the press.
    ads->debug = debug;
    Watch(RewardType::FishBuy);
    EXPECT_EQ(Logged("RequestRewarded"), debug);
    EXPECT_EQ(Logged("Rewarded Closed"), debug);
  }
}

// ---- focus -----------------------------------------------------------------------------------

// Sets the time scale to 1 as it starts, as every scene does.
class SceneStart : public engine::Behaviour {
 protected:
  void Start() override { engine().time().timeScale = 1; }
};

// The focus rule leaves the time scale to the game: coming back, a stopped game stays stopped and
// a scene that started meanwhile runs.
TEST_F(Videos, OutOfFocusTheGameStandsStillAndComingBackKeepsTheGamesOwnTimeScale) {
  e->time().timeScale = 0;  // a paused match
  e->SetFocus(false);
  e->SetFocus(true);
  EXPECT_EQ(e->time().timeScale, 0) << "the pause outlasts the focus";

  e->SetFocus(false);
  const double before = e->time().time;
  e->CreateObject("Scene")->AddComponent<SceneStart>();  // opened in the background
  Frames(5);
  EXPECT_NEAR(e->time().time, before, 1e-9) << "no game time passes out of focus";
  e->SetFocus(true);
  EXPECT_EQ(e->time().timeScale, 1);
  Frames(1);
  EXPECT_GT(e->time().time, before);

  engine::SetActive(ads->loadingAd, true);
  e->SetFocus(false);
  e->SetFocus(true);
  EXPECT_FALSE(Shown(ads->loadingAd)) << "the regain hides the overlay, video or not";
}

// One video at a time: a second request while one is pending shows nothing more, and the
// first still pays what it was asked for.
TEST_F(Videos, ARequestWhileAVideoIsPendingIsIgnored) {
  ASSERT_TRUE(ads->IsRewardedAvailable());
  AdsManager::rewardType = RewardType::IOTime;
  ads->ShowRewarded();
  ASSERT_TRUE(ads->videoPending());
  AdsManager::rewardType = RewardType::SwordTime;
  ads->ShowRewarded();
  Seconds(2);
  EXPECT_EQ(video().shows, 1);
  ASSERT_TRUE(video().Finish(true));
  EXPECT_FALSE(ads->videoPending());
  EXPECT_EQ(store().GetInt("IOTime"), 10);
  EXPECT_EQ(store().GetInt("SwordTime"), 0);
  EXPECT_TRUE(Logged("another one is pending"));
}

// A button pressed twice: the second press finds the first video pending and does nothing, so
// it cannot take the overlay down or clear the mark that the check after the video needs.
TEST_F(Videos, ADoublePressKeepsTheOfflineCheckAfterTheVideo) {
  ASSERT_EQ(RegisterCatalogue(*e), "");
  testing::MakePlayer(*e);
  network().reachable = false;
  memory().availableMb = 100;
  ASSERT_TRUE(Press(RewardType::SpinWheel));
  Frames(3);
  ASSERT_TRUE(Press(RewardType::SpinWheel));
  Seconds(1.5f);
  ASSERT_EQ(video().shows, 1);
  Seconds(2);
  EXPECT_EQ(video().shows, 1) << "the second press shows nothing";
  EXPECT_EQ(store().GetInt("flag"), 1) << "marked while the video plays";
  ASSERT_TRUE(video().Finish(true));
  EXPECT_TRUE(Shown(ads->noNetNoPlay)) << "offline after the video: the check ran";
}

TEST_F(Videos, AfterAVideoTheOfflineRuleIsCheckedOnce) {
  struct Case {
    int flag;
    bool online;
    double freeMb;
    bool panel;
  };
  const Case cases[] = {
      {1, false, 100, true},    // offline, memory to spare
      {1, false, 49.5, false},  // too little memory is never blocked
      {1, true, 100, false},
      {0, false, 100, false},  // no video: no check
  };
  for (const Case& c : cases) {
    // The label is a sum that differs for each case: 1100, 1049.5, 1200 and 100.
    SCOPED_TRACE(c.flag * 1000 + c.online * 100 + c.freeMb);
    TearDown();
    SetUp();
    ASSERT_EQ(RegisterCatalogue(*e), "");
    PlayerController* player = testing::MakePlayer(*e);
    network().reachable = c.online;
    memory().availableMb = c.freeMb;
    // The flag is written straight to the profile in place of showing a video, since the rule
    // depends on the stored value.
    store().SetInt("flag", c.flag);
    // The rule runs on the return of focus, so focus has to be lost first.
    e->SetFocus(false);
    e->SetFocus(true);
    EXPECT_EQ(store().GetInt("flag"), 0);
    EXPECT_EQ(Shown(ads->noNetNoPlay), c.panel);
    EXPECT_EQ(player->allowTouch, !c.panel);
    // The first return cleared the flag, so this second round must leave the panel as it was.
    e->SetFocus(false);
    e->SetFocus(true);
    EXPECT_EQ(Shown(ads->noNetNoPlay), c.panel) << "once per video";
  }
}

// ---- the device and its memory ---------------------------------------------------------------

TEST_F(Videos, TheDeviceClassFollowsTheTotalMemory) {
  struct Case {
    double mb;
    DeviceCaliber caliber;
  };
  // The values sit on both sides of each limit: 1200 already counts as the middle class and 2200
  // as the high one.
  for (const Case& c :
       {Case{1199, DeviceCaliber::lowDevice}, Case{1200, DeviceCaliber::midDevice},
        Case{2199, DeviceCaliber::midDevice}, Case{2200, DeviceCaliber::highDevice}}) {
    SCOPED_TRACE(c.mb);
    memory().totalMb = c.mb;
    ads->RamCheck();
    EXPECT_EQ(AdsManager::deviceCaliber, c.caliber);
  }
  memory().fails = true;
  ads->RamCheck();
  // The value is left over from the last case, 2200. If the order of the cases changes, this
  // expectation changes too.
  EXPECT_EQ(AdsManager::deviceCaliber, DeviceCaliber::highDevice) << "kept";
  EXPECT_TRUE(Logged("[error] Exception: the memory query failed"));
}

TEST_F(Videos, EnoughFreeMemoryIsMeasuredAndAFailedQueryCountsAsEnough) {
  EXPECT_TRUE(Logged("Available RAM: 40.00 MB")) << "the service's note at start";
  memory().availableMb = 49.5;
  EXPECT_FLOAT_EQ(MemoryCheck::GetFreeRam(), 49.5f);
  // The static holds bytes: 49.5 * 1024 * 1024 = 51904512.
  EXPECT_EQ(MemoryCheck::availableRam, 51904512);
  EXPECT_FALSE(MemoryCheck::CheckForRam(50));
  // Having exactly the required amount is enough, so the comparison includes equality.
  EXPECT_TRUE(MemoryCheck::CheckForRam(49.5f));
  memory().fails = true;
  // A failed query returns 0, yet CheckForRam still says yes, so it must tell a failure apart from
  // a real shortage and not just compare this 0 with the need.
  EXPECT_EQ(MemoryCheck::GetFreeRam(), 0);
  EXPECT_EQ(MemoryCheck::availableRam, 51904512) << "the last good answer";
  EXPECT_TRUE(MemoryCheck::CheckForRam(50));
  EXPECT_TRUE(Logged("[error] Exception: the memory query failed"));
}

// ---- grants ----------------------------------------------------------------------------------

TEST_F(Videos, TheServiceWritesTheProfilesPartOfEachReward) {
  struct Case {
    RewardType reward;
    const char* key;
    int before, after;
  };
  const Case cases[] = {
      {RewardType::IOTime, "IOTime", 20, 30},
      {RewardType::SwordTime, "SwordTime", 0, 10},
      {RewardType::IOTime, "IOTime", 2147483640, 2147483647},  // saturates, never wraps
      {RewardType::IOPower3X, "3xPowerUp", 0, 1},
      {RewardType::OneThousandCoins, Constants::coinsPref, 5, 1005},
      {RewardType::TWoThousandFiveHundrerCoins, Constants::coinsPref, 0, 2500},
      {RewardType::FishReward, "Fish14", 0, 1},
      {RewardType::FishBuy, Constants::coinsPref, 7, 7},             // grants nothing
      {RewardType::MultiplyReward, Constants::coinsPref, 100, 300},  // the 200 asked for
      {RewardType::upgrade, Constants::playerLevel, 40, 42},
      {RewardType::SpinWheel, Constants::wheelRewardWaitingPref, -1, -1},  // none: a spin owed
      {RewardType::SpinWheel, Constants::wheelRewardWaitingPref, 3, 3},    // a result waits first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reward));
    store().SetInt(c.key, c.before);
    if (c.reward == RewardType::SpinWheel && c.before < 0) store().DeleteKey(c.key);
    AdsManager::rewardCoins = 200;
    Watch(c.reward);
    EXPECT_EQ(store().GetInt(c.key), c.after);
  }
  AdsManager::rewardType = static_cast<RewardType>(13);
  ads->GetReward();  // an unknown reward grants nothing and breaks nothing
}

TEST_F(Videos, ASceneGrantRunsWhileItsOwnerLivesAndItsFailureIsLogged) {
  engine::GameObject* panel = e->CreateObject("Panel");
  int upgrades = 0;
  AdsManager::SetGrant(RewardType::upgrade, engine::LifetimeOf(panel), [&] { ++upgrades; });
  Watch(RewardType::upgrade);
  EXPECT_EQ(upgrades, 1);

  AdsManager::SetGrant(RewardType::IOTime, engine::LifetimeOf(panel),
                       [] { throw std::runtime_error("no timer text here"); });
  Watch(RewardType::IOTime);
  EXPECT_EQ(store().GetInt("IOTime"), 10) << "the profile's part still counts";
  EXPECT_TRUE(Logged("no timer text here"));

  // The panel is destroyed at once, so its lifetime has ended before the next video finishes.
  e->DestroyImmediate(panel);
  Watch(RewardType::upgrade);
  EXPECT_EQ(upgrades, 1) << "the panel is gone: its part does not run";

  // The grant is registered again under a living owner. Otherwise the count would stay at 1
  // because of the dead panel, and the early close would prove nothing.
  AdsManager::SetGrant(RewardType::upgrade, engine::LifetimeOf(ads), [&] { ++upgrades; });
  ASSERT_TRUE(Press(RewardType::upgrade));
  Seconds(1.5f);
  ASSERT_TRUE(video().Finish(false));
  EXPECT_EQ(upgrades, 1) << "a video closed early grants nothing";
}

// The power-up's scene part starts a match from the menu and hides the IO arena's offer; in any
// other scene only the flag is stored, for the next match.
TEST_F(Videos, ThePowerUpsScenePartRunsOnlyInTheMenuAndTheIOArena) {
  for (const char* scene :
       {Constants::menuScene, Constants::ioLevelsScene, Constants::swordLevelsScene})
    e->RegisterScene(scene, [](engine::Engine&) {});
  for (const char* scene :
       {Constants::menuScene, Constants::ioLevelsScene, Constants::swordLevelsScene}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(e->LoadSceneNow(scene));
    // The profile outlasts the scene load, so the flag of the previous round is cleared.
    store().SetInt("3xPowerUp", 0);
    int sceneParts = 0;
    // Registering in each round binds the grant to this round's counter, as the one captured
    // before has gone out of scope.
    AdsManager::SetGrant(RewardType::IOPower3X, engine::LifetimeOf(ads), [&] { ++sceneParts; });
    Watch(RewardType::IOPower3X);
    EXPECT_EQ(store().GetInt("3xPowerUp"), 1);
    // This compares pointers and not text. It works because the loop takes its values from the
    // same constants.
    EXPECT_EQ(sceneParts, scene == Constants::swordLevelsScene ? 0 : 1);
  }
}

}  // namespace
}  // namespace deepfin

namespace deepfin {
namespace {

// The player's answer on consent reaches the video network when the network starts and whenever
// it changes later.
TEST(VideoConsent, TheAnswerReachesTheNetwork) {
  engine::Engine e;
  auto& video = static_cast<engine::FakeRewardedVideo&>(*e.platform().video);
  GDPRScript::mediationMetadata[GDPRScript::kMediationConsentKey] = false;
  MakeServices(e, true)->GetComponent<AdsManager>()->launch = true;
  for (int i = 0; i < 5; ++i) e.Step(0.02f);
  ASSERT_TRUE(video.consent.has_value());
  EXPECT_FALSE(*video.consent);
  GDPRScript::OnMediationMetadata->Invoke(GDPRScript::kMediationConsentKey, true);
  EXPECT_TRUE(*video.consent);
  GDPRScript::OnMediationMetadata->Invoke("something.else", false);
  EXPECT_TRUE(*video.consent);
}

}  // namespace
}  // namespace deepfin
