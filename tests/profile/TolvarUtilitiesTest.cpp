// The scene utilities: on-screen test, random arena point, panel refresh, real-time delayed
// action, scene-name test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "profile/TolvarUtilities.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::Vec3;

class TolvarUtilitiesTest : public testing::EngineFixture {};

TEST_F(TolvarUtilitiesTest, OnlyPointsStrictlyInsideTheViewportAreInBounds) {
  // A 16:9 view of half height 5 centred on the origin: viewport = (x / 17.78 + 0.5, y / 10 + 0.5).
  auto* cam = e->CreateObject("cam")->AddComponent<engine::Camera>();
  cam->orthographicSize = 5;
  // About 8.89 units for a 16:9 view.
  const float halfW = 5 * cam->aspect();
  struct Case {
    Vec3 world;
    bool inside;
  };
  // The edges themselves count as outside. At 0.99 of the half width on the left, viewport x is
  // 0.005 and still inside; at 1.5 half widths on the right it is 1.25.
  const std::vector<Case> cases = {
      {{0, 0, 0}, true},      {{0, 5, 0}, false},   // viewport (0.5, 1.0): on the edge
      {{0, 4.99f, 0}, true},  {{0, -5, 0}, false},  // (0.5, 0.999); (0.5, 0)
      {{halfW, 0, 0}, false}, {{-halfW * 0.99f, 0, 0}, true},
      {{0, 0, 42}, true},     {{halfW * 1.5f, 0, 0}, false},  // depth ignored; far right
  };
  for (const Case& c : cases)
    EXPECT_EQ(TolvarUtilities::IsInCameraBounds(*cam, c.world), c.inside)
        << c.world.x << ", " << c.world.y << ", " << c.world.z;
}

TEST_F(TolvarUtilitiesTest, RandomCoordsDrawXThenYInTheClosedRanges) {
  engine::Random replay(12345);  // the fixture's seed
  for (int i = 0; i < 200; ++i) {
    Vec3 p = TolvarUtilities::ReturnRandomCoords({-50, 50}, {-30, 30});
    // x and y are drawn in separate statements because C++ does not fix the order in which
    // function arguments are evaluated.
    float x = replay.Range(-50.0f, 50.0f);
    float y = replay.Range(-30.0f, 30.0f);
    ASSERT_EQ(p, Vec3(x, y, 0)) << "draw " << i;
  }
  // A range whose two ends are equal is allowed and gives that value.
  EXPECT_EQ(TolvarUtilities::ReturnRandomCoords({3, 3}, {-2, -2}), Vec3(3, -2, 0));
}

// Counts the enable and disable hooks, so a test can tell a panel that was switched off and on
// from one left alone.
class HookCounter : public engine::Behaviour {
 public:
  int enables = 0, disables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST_F(TolvarUtilitiesTest, ReEnablePanelRerunsTheHooksOfThePanelAndItsChildren) {
  engine::GameObject* panel = e->CreateObject("panel");
  auto* own = panel->AddComponent<HookCounter>();
  auto* child = e->CreateObject("row", panel)->AddComponent<HookCounter>();
  TolvarUtilities::ReEnablePanel(*panel);
  EXPECT_TRUE(panel->activeSelf());
  // The hooks ran once when the component was created and once more on re-enabling, which makes
  // two enables and one disable.
  for (HookCounter* h : {own, child}) {
    EXPECT_EQ(h->disables, 1);
    EXPECT_EQ(h->enables, 2);
  }
}

TEST_F(TolvarUtilitiesTest, DelayWorkRunsOnRealTimeEvenWhenTheGameIsPaused) {
  e->time().timeScale = 0;
  int runs = 0;
  TolvarUtilities::DelayWork([&] { ++runs; }, 1.5f);
  // 1.48 s is just before the 1.5 s delay and 1.52 s just after it. With the time scale at 0, a
  // delay on game time would never run out.
  Seconds(1.48f);
  EXPECT_EQ(runs, 0);
  Seconds(0.04f);
  EXPECT_EQ(runs, 1);
  Seconds(2);
  EXPECT_EQ(runs, 1) << "once";
}

TEST_F(TolvarUtilitiesTest, DelayWorkDropsTheFractionOfAMillisecondAndSurvivesBadWork) {
  std::vector<std::string> ran;
  // 0.0209 s is 20 ms: due within a first frame of 20.5 ms.
  TolvarUtilities::DelayWork([&] { ran.push_back("short"); }, 0.0209f);
  // Work that throws must be logged and must not stop the work queued after it; the empty function
  // that follows must do no harm either.
  TolvarUtilities::DelayWork([] { throw std::runtime_error("broken reward"); }, 0);
  TolvarUtilities::DelayWork({}, 0);
  TolvarUtilities::DelayWork([&] { ran.push_back("after"); }, 0);
  // This work is tied to its owner's lifetime. The owner is destroyed before the frame runs, so
  // "owned" must be missing from the list below although it was due.
  auto* owner = e->CreateObject("owner")->AddComponent<HookCounter>();
  TolvarUtilities::DelayWork([&] { ran.push_back("owned"); }, 0, engine::LifetimeOf(owner));
  e->DestroyImmediate(&owner->gameObject());
  e->Step(0.0205f);
  EXPECT_EQ(ran, (std::vector<std::string>{"short", "after"}));
  bool logged = false;
  for (const std::string& line : engine::Log::CapturedLines())
    logged |= line.find("broken reward") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Different case or a trailing space is enough to make a name not match.
TEST_F(TolvarUtilitiesTest, SceneNamesMatchExactly) {
  e->RegisterScene("MainMenu", nullptr);
  ASSERT_TRUE(e->LoadSceneNow("MainMenu"));
  EXPECT_TRUE(TolvarUtilities::IsThisTheScene("MainMenu"));
  EXPECT_FALSE(TolvarUtilities::IsThisTheScene("mainmenu"));
  EXPECT_FALSE(TolvarUtilities::IsThisTheScene("MainMenu "));
  EXPECT_FALSE(TolvarUtilities::IsThisTheScene("IOMode"));
}

}  // namespace
}  // namespace deepfin
