// The main menu as a player meets it: play opens the modes, back returns, a mode opens its match
// and the match leads back to the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/render/Animator.h"
#include "engine/ui/Ui.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

// Drives the menu with clicks, key presses and direct handler calls, steps the engine by frames or
// seconds, then checks the visible panels, the active scene and the static `modeSelected`. Tests
// on this fixture call OpenMenu first, which fills `menu`. That pointer belongs to one visit to
// the menu scene, so it has to be fetched again after a match. The panel-stack test at the end
// needs no scene: it builds a bare engine with a MenuManager and four panels for each case.
class MenuRun : public testing::EngineFixture {
 protected:
  void OpenMenu() {
    ASSERT_EQ(StartGame(*e, {}), "");
    ASSERT_TRUE(FramesUntilScene(Constants::menuScene, 200)) << e->activeSceneName();
    Frames(2);
    menu = MenuManager::instance.get();
    ASSERT_NE(menu, nullptr);
  }
  // An unset reference counts as hidden, and so does a panel that is active itself but sits under
  // an inactive parent.
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  void WaitForScene(const std::string& scene) {
    ASSERT_TRUE(FramesUntilScene(scene)) << e->activeSceneName();
  }
  // From the second visit on, the daily rewards open by themselves once a day.
  void CloseDailyPanel() {
    Seconds(1.6f);
    engine::GameObject* daily = e->Find("DailyRewardPanel");
    ASSERT_NE(daily, nullptr) << "the daily rewards open on the first return of the day";
    // Hidden directly rather than through its own button, so the main page is clear for the next
    // click on PlayBtn.
    daily->SetActive(false);
  }

  MenuManager* menu = nullptr;
};

TEST_F(MenuRun, PlayOpensTheModesBackReturnsAndEveryMatchLeadsBackToTheMenu) {
  OpenMenu();
  EXPECT_TRUE(Shown(menu->mainMenuPanel));
  EXPECT_FALSE(Shown(menu->modeSelectionPanel));
  auto* swim = e->Find("Player")->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(swim, nullptr);
  EXPECT_TRUE(swim->GetBool("loop")) << "the menu's fish swims on the spot";
  ClickOn("PlayBtn");
  EXPECT_FALSE(Shown(menu->mainMenuPanel));
  EXPECT_TRUE(Shown(menu->modeSelectionPanel));
  EXPECT_TRUE(AdsManager::LoadingCoverShown()) << "the cover hides the panel change";
  Seconds(1.5f);
  EXPECT_FALSE(AdsManager::LoadingCoverShown()) << "and goes away by itself";
  ClickOn("Back");
  EXPECT_TRUE(Shown(menu->mainMenuPanel));
  EXPECT_FALSE(Shown(menu->modeSelectionPanel));
  // Calling the handler needs no pointer, so there is no wait for a cover first, and Escape
  // follows at once.
  menu->PlayBtn();
  PressKey(engine::Key::Escape);
  EXPECT_TRUE(Shown(menu->mainMenuPanel)) << "Escape steps back too";
  Seconds(1.2f);

  struct Case {
    const char* button;
    Modes mode;
    const char* scene;
  };
  // The order matters: the Tap row comes first because its return to the menu is the one on which
  // the daily panel is expected. IO and Endless IO share a scene, as do the two Sword rows, so
  // only the `modeSelected` check tells them apart.
  for (const Case& c :
       {Case{"Tap levels", Modes::Tap, Constants::tapLevelsScene},
        Case{"IO arena", Modes::IO, Constants::ioLevelsScene},
        Case{"Sword arena", Modes::Sword, Constants::swordLevelsScene},
        Case{"Endless IO", Modes::UnlimitedIO, Constants::ioLevelsScene},
        Case{"Endless Sword", Modes::UnlimitedSword, Constants::swordLevelsScene}}) {
    SCOPED_TRACE(c.button);
    ClickOn("PlayBtn");
    Seconds(1.2f);  // the loading cover takes the pointer until it has gone
    ClickOn(c.button);
    if (IsUnlimitedMode(c.mode)) {  // behind a video, shown 1.5 s after the press
      Seconds(1.6f);
      ASSERT_TRUE(static_cast<engine::FakeRewardedVideo&>(*e->platform().video).Finish(true));
    }
    WaitForScene(c.scene);
    EXPECT_EQ(MenuManager::modeSelected, c.mode);
    EXPECT_EQ(MenuManager::instance.get(), nullptr) << "no menu while a match is open";
    Seconds(2);
    ASSERT_NE(UiManager::instance.get(), nullptr);
    UiManager::instance->HomeBtn();
    WaitForScene(Constants::menuScene);
    if (c.mode == Modes::Tap) CloseDailyPanel();
    Seconds(1.2f);
    // The instance was null during the match, so the pointer from the previous visit must not be
    // used any more.
    menu = MenuManager::instance.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown(menu->mainMenuPanel)) << "the menu opens on its main page";
  }
}

TEST_F(MenuRun, ModeSelectOutsideTheThreeScenesRemembersTheModeAndLoadsNothing) {
  OpenMenu();
  // 3 is UnlimitedIO. Its match runs in the IO scene, yet ModeSelect alone stores the mode and
  // raises the cover without leaving the menu.
  menu->ModeSelect(3);
  Frames(3);
  EXPECT_EQ(MenuManager::modeSelected, Modes::UnlimitedIO);
  EXPECT_TRUE(AdsManager::LoadingCoverShown());
  EXPECT_EQ(e->activeSceneName(), Constants::menuScene);
}

TEST_F(MenuRun, TheEndlessArenasWaitForAReadyVideo) {
  OpenMenu();
  auto fake = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
  fake->canShow = false;
  menu->InfiniteIoTimeBtn();
  // Far longer than the 1.5 s between a press and its video, so zero shows means the press was
  // refused, not still pending.
  Seconds(5);
  EXPECT_EQ(fake->shows, 0);
  EXPECT_EQ(e->activeSceneName(), Constants::menuScene);
  fake->canShow = true;
  menu->infiniteSwordTimeBtn();
  EXPECT_TRUE(AdsManager::LoadingCoverShown());
  Seconds(1.5f);
  ASSERT_TRUE(fake->Finish(true));
  WaitForScene(Constants::swordLevelsScene);
  EXPECT_EQ(MenuManager::modeSelected, Modes::UnlimitedSword);
}

// Back undoes one step of the panel stack, and only the first step that matches.
TEST(MenuBack, UndoesOneStepOfThePanelStack) {
  struct Case {
    bool modes, shop, pass;
    bool mainAfter, modesAfter, shopAfter, passAfter;
  };
  // Columns are the panels open before, then main, modes, shop and pass after. With all three
  // open, one Back closes modes and shows main, while shop and pass stay open. Closing the pass
  // alone does not show main.
  const Case cases[] = {
      {true, false, false, true, false, false, false},
      {false, true, false, true, false, false, false},
      {false, false, true, false, false, false, false},
      {true, true, true, true, false, true, true},  // the mode panel goes first
      {false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // A new engine and in-memory store for each row, so no panel state carries over.
    engine::Engine::Options o;
    o.store = engine::ProfileStore::InMemory();
    engine::Engine e(std::move(o));
    engine::GameObject* root = e.CreateObject("Menu");
    auto* menu = root->AddComponent<MenuManager>();
    auto panel = [&](const char* name, bool shown) {
      engine::GameObject* p = e.CreateObject(name, root);
      p->SetActive(shown);
      return p;
    };
    // Main starts hidden, so finding it active afterwards can only be the work of Back.
    menu->mainMenuPanel = panel("Main", false);
    menu->modeSelectionPanel = panel("Modes", c.modes);
    menu->shopPanel = panel("Shop", c.shop);
    menu->passPanel = panel("Pass", c.pass);
    menu->Back();
    EXPECT_EQ(menu->mainMenuPanel->activeSelf(), c.mainAfter);
    EXPECT_EQ(menu->modeSelectionPanel->activeSelf(), c.modesAfter);
    EXPECT_EQ(menu->shopPanel->activeSelf(), c.shopAfter);
    EXPECT_EQ(menu->passPanel->activeSelf(), c.passAfter);
  }
}

}  // namespace
}  // namespace deepfin
