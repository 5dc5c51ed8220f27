// The keys of play against the panels a match brings up: a player who steers and boosts through
// a death, the results and the way back presses nothing; every such panel is guarded, the
// others keep the usual keys; Escape closes one layer at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Network.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "menu/Shop.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::Key;

class PlayKeys : public testing::EngineFixture {
 protected:
  // Counts every press of a button of the scene as it now stands.
  void CountPresses() {
    for (engine::Button* b : e->FindObjectsOfType<engine::Button>(true))
      b->onClick.Add([this, b] { pressed.push_back(b->gameObject().name()); });
  }
  // A keyboard player in a hurry: Right held all along, Space tapped every 0.3 s to boost, and
  // Up tapped between the boosts.
  void SteerAndBoost(float seconds) {
    e->input().SetKey(Key::Right, true);
    for (float t = 0; t < seconds; t += 0.3f) {
      PressKey(Key::Space);
      PressKey(Key::Up);
      Seconds(0.22f);
    }
  }
  // A click on the button `name` of `panel` (several panels share labels).
  void ClickIn(engine::GameObject* panel, const std::string& name) {
    std::vector<engine::Button*> buttons;
    panel->GetComponentsInChildren(buttons);
    engine::GameObject* b = nullptr;
    for (engine::Button* each : buttons)
      if (each->gameObject().name() == name) b = &each->gameObject();
    ASSERT_NE(b, nullptr) << name;
    const engine::Vec2 at = b->GetComponent<engine::RectTransform>()->ScreenRect().center();
    e->input().SetMousePosition(at);
    e->input().SetMouseButton(0, true);
    Frames(1);
    e->input().SetMouseButton(0, false);
    Frames(1);
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
  }
  static bool Guarded(const engine::GameObject* o) {
    const auto* g = o ? o->GetComponent<engine::PlayPanelGuard>() : nullptr;
    return g && g->isActiveAndEnabled();
  }
  std::string Focused() {
    engine::Button* b = e->ui().focused();
    return b ? b->gameObject().name() : "none";
  }

  std::vector<std::string> pressed;
};

TEST_F(PlayKeys, SteeringAndBoostingThroughADeathTheResultsAndTheMenuPressNothing) {
  LaunchSettings s;
  s.mode = Modes::IO;
  ASSERT_EQ(StartGame(*e, s), "");
  Seconds(2);
  GameManager* gm = GameManager::instance.get();
  UiManager* ui = UiManager::instance.get();
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_TRUE(gm && ui && player);
  CountPresses();
  using Nothing = std::vector<std::string>;

  // The first death: the free revive counts down and brings the fish back by itself.
  SteerAndBoost(1);
  player->Death();
  SteerAndBoost(4);
  EXPECT_EQ(pressed, Nothing{}) << "on the free revive";
  EXPECT_TRUE(player->gameObject().activeInHierarchy()) << "the countdown revived the fish";

  // The second: the second chance waits for an answer, and the keys give none.
  SteerAndBoost(1);
  player->Death();
  SteerAndBoost(3);
  EXPECT_EQ(pressed, Nothing{}) << "on the second chance";
  ASSERT_TRUE(Shown(ui->charmRevivePanel));
  ClickIn(ui->charmRevivePanel.get(), "Revive");  // a click answers it
  pressed.clear();

  // The third: the video offer closes by itself, unwatched, and the results follow.
  SteerAndBoost(1);
  player->Death();
  SteerAndBoost(7);
  EXPECT_EQ(pressed, Nothing{}) << "on the video revive and the results";
  ASSERT_TRUE(ui->completePanel && ui->completePanel->opened);
  EXPECT_EQ(e->activeSceneName(), Constants::ioLevelsScene);

  // Back to the menu by a click; the keys go on and still press nothing there.
  ClickIn(&ui->completePanel->gameObject(), "Menu");
  ASSERT_TRUE(FramesUntilScene(Constants::menuScene)) << e->activeSceneName();
  MenuManager* menu = MenuManager::instance.get();
  ASSERT_NE(menu, nullptr);
  pressed.clear();
  CountPresses();
  SteerAndBoost(4);
  EXPECT_EQ(pressed, Nothing{}) << "on the menu a match led back to";
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(Shown(menu->mainMenuPanel));

  // Let go, the player has the keys again: an arrow frames PLAY and Return presses it.
  e->input().SetKey(Key::Right, false);
  Frames(1);
  PressKey(Key::Down);
  EXPECT_EQ(Focused(), "PlayBtn");
  PressKey(Key::Return);
  EXPECT_EQ(pressed, Nothing{"PlayBtn"});
  // The modes page, opened by the player, has the usual keys: Space presses a rested focus.
  Seconds(1.5f);
  for (int i = 0; i < 12 && Focused() != "IO arena"; ++i) PressKey(Key::Tab);
  ASSERT_EQ(Focused(), "IO arena");
  Seconds(0.3f);
  PressKey(Key::Space);
  EXPECT_TRUE(FramesUntilScene(Constants::ioLevelsScene)) << e->activeSceneName();
}

TEST_F(PlayKeys, EveryPanelOfAMatchIsGuarded) {
  struct Case {
    Modes mode;
    const char* name;
    std::function<engine::GameObject*(UiManager&)> panel;
  };
  const Case cases[] = {
      {Modes::IO, "free revive", [](UiManager& u) { return u.freeRevivePanel.get(); }},
      {Modes::IO, "second chance", [](UiManager& u) { return u.charmRevivePanel.get(); }},
      {Modes::IO, "video revive", [](UiManager& u) { return u.revivePanel.get(); }},
      {Modes::IO, "results", [](UiManager& u) { return &u.completePanel->gameObject(); }},
      {Modes::IO, "power-up offer", [](UiManager& u) { return u.PowerPopUp3x.get(); }},
      {Modes::Tap, "game over", [](UiManager& u) { return u.gameOverPanel.get(); }},
      {Modes::Tap, "Tap results", [](UiManager& u) { return &u.completePanel->gameObject(); }},
      {Modes::Sword, "Sword results", [](UiManager& u) { return &u.completePanel->gameObject(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    LaunchSettings s;
    s.mode = c.mode;
    ASSERT_EQ(StartGame(*e, s), "");
    Seconds(2);
    UiManager* ui = UiManager::instance.get();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* panel = c.panel(*ui);
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    EXPECT_TRUE(Guarded(panel));
  }
}

// The pause that the window's lost focus brought up comes over keys that were playing; the one
// the player asked for keeps the usual keys.
TEST_F(PlayKeys, ThePauseIsGuardedWhenTheLostFocusOpenedIt) {
  LaunchSettings s;
  s.mode = Modes::IO;
  ASSERT_EQ(StartGame(*e, s), "");
  Seconds(2);
  UiManager* ui = UiManager::instance.get();
  ASSERT_NE(ui, nullptr);
  e->SetFocus(false);
  Frames(1);
  ASSERT_TRUE(Shown(ui->pausePanel));
  EXPECT_TRUE(Guarded(ui->pausePanel.get()));
  e->SetFocus(true);
  Frames(1);
  ui->Resume();
  Frames(1);
  ui->PauseBtn();
  Frames(1);
  ASSERT_TRUE(Shown(ui->pausePanel));
  EXPECT_FALSE(Guarded(ui->pausePanel.get())) << "asked for by the player";
}

TEST_F(PlayKeys, TheDailyRewardsAreGuardedWhenTheyOpenByThemselvesAndFrameTheGiftFirst) {
  // A second visit of a new day: the panel opens by itself.
  store().SetInt(Constants::playBtnTutPref, 1);
  static_cast<engine::FakeNetworkReachability&>(*e->platform().network).reachable = true;
  ASSERT_EQ(StartGame(*e, {}), "");
  ASSERT_TRUE(FramesUntilScene(Constants::menuScene, 200));
  Seconds(7);
  engine::GameObject* daily = e->Find("DailyRewardPanel");
  ASSERT_NE(daily, nullptr) << "the panel opens by itself once a day";
  MenuManager* menu = MenuManager::instance.get();
  EXPECT_TRUE(Guarded(daily));
  EXPECT_FALSE(Guarded(menu->mainMenuPanel.get())) << "a start is not a return from a match";
  PressKey(Key::Down);
  EXPECT_EQ(Focused(), "ClaimBtn1") << "the gift waiting, not Close";
  PressKey(Key::Escape);
  EXPECT_FALSE(daily->activeInHierarchy());
  EXPECT_TRUE(Shown(menu->mainMenuPanel));

  daily->SetActive(true);  // as its button in the menu does
  Frames(1);
  EXPECT_FALSE(Guarded(daily)) << "opened by the player, the usual keys";
}

TEST_F(PlayKeys, EscapeClosesOneLayerAtATime) {
  store().SetInt(Constants::coinsPref, 10);
  ASSERT_EQ(StartGame(*e, {}), "");
  ASSERT_TRUE(FramesUntilScene(Constants::menuScene, 200));
  Seconds(1.5f);
  MenuManager* menu = MenuManager::instance.get();
  ASSERT_NE(menu, nullptr);
  auto shown = [this](const char* name) {
    engine::GameObject* o = e->Find(name);
    return o && o->activeInHierarchy();
  };
  for (const char* opener : {"SettingsBtn", "NameBtn"}) {
    SCOPED_TRACE(opener);
    const char* panel = std::string(opener) == "SettingsBtn" ? "SettingsPanel" : "NamePanel";
    ClickOn(opener);
    ASSERT_TRUE(shown(panel));
    PressKey(Key::Escape);
    EXPECT_FALSE(shown(panel));
    EXPECT_FALSE(shown("QuitPanel")) << "the one press closed one layer";
  }
  EXPECT_EQ(store().GetString(Constants::namePref), "") << "Escape leaves the name as it was";

  // The shortage over the shop closes alone; the next Escape leaves the shop.
  ClickOn("ShopBtn");
  Seconds(1.1f);
  Shop* shop = Shop::instance.get();
  ASSERT_NE(shop, nullptr);
  ClickOn("FishBuyCoinBtn");
  ASSERT_TRUE(Shown(shop->shortagePanel));
  PressKey(Key::Escape);
  EXPECT_FALSE(Shown(shop->shortagePanel));
  EXPECT_TRUE(Shown(menu->shopPanel));
  PressKey(Key::Escape);
  EXPECT_FALSE(Shown(menu->shopPanel));
  EXPECT_TRUE(Shown(menu->mainMenuPanel));
}

}  // namespace
}  // namespace deepfin
