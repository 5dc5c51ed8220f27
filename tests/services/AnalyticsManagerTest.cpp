// Analytics: nothing goes out before the dependency check has ended (on its worker thread), a
// failed check leaves it off for good, and a revive sends the event of its mode.
#include "services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

using engine::AnalyticsDependencies;

// The fake service holds the dependency check open until a test ends it with FinishCheck, so tests
// can act before, during and after it. Events that were sent are read back from the fake's list.
class AnalyticsTest : public testing::EngineFixture {
 protected:
  engine::FakeAnalytics& service() {
    return static_cast<engine::FakeAnalytics&>(*e->platform().analytics);
  }
  AnalyticsManager* Started() {
    // The frame after Ensure lets the manager start, and starting is what begins the check.
    AnalyticsManager* a = AnalyticsManager::Ensure(*e);
    Frames(1);
    return a;
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(AnalyticsTest, AnEventBeforeTheCheckHasEndedIsDroppedNotQueued) {
  AnalyticsManager* a = Started();
  ASSERT_TRUE(service().checkStarted);
  a->NonParameterEvent("IO_Levels_Revive");
  EXPECT_TRUE(Logged("Analytics is not initialized; event IO_Levels_Revive dropped"));

  ASSERT_TRUE(service().FinishCheck(AnalyticsDependencies::Available));
  // This is checked with no frame in between, so FinishCheck must not return before the
  // continuation has run.
  EXPECT_TRUE(a->isInitialized());
  EXPECT_EQ(service().starts, 1) << "the service is started by the check's continuation";
  // These frames give a wrongly queued event the chance to go out before the list is checked.
  Frames(2);
  EXPECT_TRUE(service().events.empty()) << "the early event is gone";
  a->NonParameterEvent("Sword_Levels_Revive");
  // The whole list is compared, so the early event turning up late would fail here as well.
  EXPECT_EQ(service().events, std::vector<std::string>{"Sword_Levels_Revive"});
}

TEST_F(AnalyticsTest, AFailedCheckIsLoggedByNameAndLeavesAnalyticsOff) {
  AnalyticsManager* a = Started();
  ASSERT_TRUE(service().FinishCheck(AnalyticsDependencies::UnavailablePermission));
  EXPECT_TRUE(
      Logged("[error] Could not resolve all analytics dependencies: UnavailablePermission"));
  EXPECT_FALSE(a->isInitialized());
  EXPECT_EQ(service().starts, 0);
  a->NonParameterEvent("Tap_Levels_Revive");
  EXPECT_TRUE(service().events.empty());
}

TEST_F(AnalyticsTest, ACheckThatCannotStartIsLoggedAndTheGameGoesOn) {
  // This has to be set before Started, because the check begins in the manager's first frame.
  service().throwOnCheck = true;
  AnalyticsManager* a = Started();
  EXPECT_TRUE(Logged("[error] Analytics dependency check failed to start"));
  a->NonParameterEvent("IO_Levels_Revive");
  EXPECT_TRUE(service().events.empty());
}

TEST_F(AnalyticsTest, OneManagerForTheAppAcrossScenes) {
  AnalyticsManager* first = Started();
  // A second manager must remove itself and leave the first as the instance, which the count of 1
  // confirms.
  e->CreateObject("Another")->AddComponent<AnalyticsManager>();
  Frames(1);
  EXPECT_EQ(AnalyticsManager::instance.get(), first);
  EXPECT_EQ(e->FindObjectsOfType<AnalyticsManager>().size(), 1u);
  e->RegisterScene("Next", [](engine::Engine&) {});
  e->LoadScene("Next");
  // The requested load takes effect during this frame, so the instance is examined after the scene
  // change.
  Frames(1);
  EXPECT_EQ(AnalyticsManager::instance.get(), first) << "kept across the load";
}

TEST_F(AnalyticsTest, AReviveSendsTheEventOfItsModeAndTheEndlessModesNone) {
  const struct {
    Modes mode;
    const char* event;  // nullptr: none
  } cases[] = {
      {Modes::Tap, "Tap_Levels_Revive"},     {Modes::IO, "IO_Levels_Revive"},
      {Modes::Sword, "Sword_Levels_Revive"}, {Modes::UnlimitedIO, nullptr},
      {Modes::UnlimitedSword, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A new engine for each mode empties the fake's event list, so one mode's event cannot show up
    // in the next.
    TearDown();
    SetUp();
    MenuManager::modeSelected = c.mode;
    testing::InstallCatalogue(*e);
    testing::Match m = testing::MakeMatch(*e);
    testing::BarePlayer(*e);
    Started();
    // The check must end before Continue, or the event would be dropped and each mode would look
    // like one that sends none.
    ASSERT_TRUE(service().FinishCheck(AnalyticsDependencies::Available));
    m.ui->Continue();
    // A null event becomes an empty list, so the endless modes must send nothing at all.
    const std::vector<std::string> expected =
        c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
    EXPECT_EQ(service().events, expected);
  }
}

}  // namespace
}  // namespace deepfin
