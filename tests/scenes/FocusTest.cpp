// The window's focus: out of it the game stands still; a match that loses it pauses, and coming
// back never sets going what a pause, the results or a menu question stopped. A video takes
// the focus and gives it back without a pause.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "profile/Constants.h"
#include "profile/StoredDate.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

class Focus : public testing::EngineFixture {
 public:
  using EngineFixture::e;
  using EngineFixture::Frames;
  using EngineFixture::PressKey;

  void OpenMatch() {
    LaunchSettings s;
    s.mode = Modes::IO;
    ASSERT_EQ(StartGame(*e, s), "");
    ASSERT_TRUE(FramesUntilScene(Constants::ioLevelsScene));
    Seconds(1);
  }
  void OpenMenu() {
    store().SetInt(Constants::playBtnTutPref, 1);
    WriteStoredDate(store(), Constants::dailyPanelShownDatePref, e->platform().clock->LocalNow());
    ASSERT_NE(testing::StartOnTheMenu(*e), nullptr);
  }
  bool Paused() {
    UiManager* ui = UiManager::instance.get();
    return ui && ui->pausePanel && ui->pausePanel->activeSelf();
  }
  // Game seconds that pass over `frames` frames.
  double GameTimeOver(int frames) {
    const double before = e->time().time;
    Frames(frames);
    return e->time().time - before;
  }
};

struct FocusCase {
  const char* name;
  void (*open)(Focus&);
  bool paused;      // the pause panel is up once the focus is back
  float timeScale;  // the game's own time scale then
};

class FocusLost : public Focus, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLost, TheGameStandsStillAndComingBackKeepsEveryStop) {
  const FocusCase& c = GetParam();
  c.open(*this);
  if (HasFatalFailure()) return;
  e->SetFocus(false);
  EXPECT_EQ(GameTimeOver(50), 0) << "no game time out of focus";
  e->SetFocus(true);
  Frames(1);
  EXPECT_EQ(Paused(), c.paused);
  EXPECT_EQ(e->time().timeScale, c.timeScale);
  EXPECT_EQ(GameTimeOver(10) > 0, c.timeScale > 0);
  if (c.paused) {
    PressKey(engine::Key::Escape);  // the player's choice
    EXPECT_FALSE(Paused());
    EXPECT_GT(GameTimeOver(10), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FocusLost,
    ::testing::Values(FocusCase{"RunningMatch", [](Focus& f) { f.OpenMatch(); }, true, 0},
                      FocusCase{"PausedMatch",
                                [](Focus& f) {
                                  f.OpenMatch();
                                  UiManager::instance->PauseBtn();
                                },
                                true, 0},
                      FocusCase{"Results",
                                [](Focus& f) {
                                  f.OpenMatch();
                                  GameManager::instance->LevelComplete();
                                  f.Frames(5);
                                },
                                false, 0},
                      FocusCase{"Menu", [](Focus& f) { f.OpenMenu(); }, false, 1},
                      FocusCase{"MenuAskingToQuit",
                                [](Focus& f) {
                                  f.OpenMenu();
                                  f.PressKey(engine::Key::Escape);
                                  ASSERT_NE(f.e->Find("QuitPanel"), nullptr);
                                },
                                false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Focus, AVideoTakingTheFocusStopsTheMatchWithoutAPause) {
  OpenMatch();
  e->SetFocusTaken(true);
  EXPECT_EQ(GameTimeOver(50), 0) << "the game stands still while the video plays";
  e->SetFocusTaken(false);
  EXPECT_FALSE(Paused());
  EXPECT_GT(GameTimeOver(10), 0) << "and runs again after it";

  // The window itself lost: that pauses.
  e->SetFocus(false);
  e->SetFocus(true);
  EXPECT_TRUE(Paused());
}

}  // namespace
}  // namespace deepfin
