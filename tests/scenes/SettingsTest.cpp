// The menu's settings as a player uses them: the stick-side buttons decide where the next
// match puts the on-screen stick, and the music switch holds the theme where it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/PlayerController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class MenuSettings : public testing::EngineFixture {
 protected:
  void WaitForScene(const std::string& scene) {
    ASSERT_TRUE(FramesUntilScene(scene)) << e->activeSceneName();
    Seconds(1.5f);  // the loading cover takes the pointer until it has gone
  }
  // Opens the menu's settings panel (out of the way of the daily rewards, which open by
  // themselves once a day).
  void OpenSettings() {
    Seconds(0.2f);
    if (engine::GameObject* daily = e->Find("DailyRewardPanel")) daily->SetActive(false);
    if (!e->Find("SettingsPanel")) ClickOn("SettingsBtn");
    ASSERT_NE(e->Find("SettingsPanel"), nullptr);
  }
  // Centre of an element in canvas units from the bottom-left corner of the screen.
  engine::Vec2 CanvasCentre(const engine::Ref<engine::RectTransform>& r) {
    const engine::Rect rect = r->CanvasRect();
    return rect.center();
  }
};

TEST_F(MenuSettings, TheStickSideChosenInTheMenuIsWhereTheNextMatchPutsTheStick) {
  e->input().SetPhoneControls(true);
  e->input().SetDesktop(false);
  // A phone wider than the 16:9 reference: the canvas is about 975 units across.
  e->render().SetSize(2340, 1080);
  e->input().SetScreenSize(2340, 1080);
  ASSERT_EQ(StartGame(*e, {}), "");
  WaitForScene(Constants::menuScene);
  OpenSettings();
  engine::GameObject* left = e->Find("StickLeft");
  engine::GameObject* right = e->Find("StickRight");
  ASSERT_TRUE(left && right);
  EXPECT_TRUE(left->FindChild("On")->activeSelf()) << "left on a first run";
  EXPECT_FALSE(right->FindChild("On")->activeSelf());

  struct Case {
    const char* button;
    bool left;
  };
  for (const Case& c : {Case{"StickRight", false}, Case{"StickLeft", true}}) {
    SCOPED_TRACE(c.button);
    OpenSettings();
    ClickOn(c.button);
    EXPECT_EQ(SettingsPanel::isLeft, c.left);
    EXPECT_EQ(store().GetInt("isLeft"), c.left ? 1 : 0);
    EXPECT_EQ(e->Find("StickLeft")->FindChild("On")->activeSelf(), c.left);
    EXPECT_EQ(e->Find("StickRight")->FindChild("On")->activeSelf(), !c.left);

    MenuManager::instance->ModeSelect(static_cast<int>(Modes::IO));
    WaitForScene(Constants::ioLevelsScene);
    UiManager* ui = UiManager::instance.get();
    ASSERT_NE(ui, nullptr);
    const float width = ui->moveJoyStick->canvas()->rect().width;
    ASSERT_GT(width, 900);
    const engine::Vec2 stick = CanvasCentre(ui->moveJoyStick);
    const engine::Vec2 boost = CanvasCentre(ui->boostBtn);
    EXPECT_NEAR(c.left ? stick.x : width - stick.x, 150, 1) << "the stick by its edge";
    EXPECT_NEAR(c.left ? width - boost.x : boost.x, 130, 1) << "the boost button by the other";

    // The stick steers from where it now stands.
    PlayerController* pc = GameManager::playerController.get();
    ASSERT_NE(pc, nullptr);
    const engine::Vec3 start = pc->transform().position();
    const engine::Vec2 press = ui->moveJoyStick->ScreenRect().center();
    e->input().SetMousePosition(press);
    e->input().SetMouseButton(0, true);
    Frames(1);
    e->input().SetMousePosition(press + engine::Vec2{0, 120});
    Seconds(1);
    e->input().SetMouseButton(0, false);
    Frames(1);
    EXPECT_GT(pc->transform().position().y - start.y, 3) << "swims up";

    ui->HomeBtn();
    WaitForScene(Constants::menuScene);
  }
}

TEST_F(MenuSettings, MusicSwitchedOffAndOnAgainGoesOnWhereItWas) {
  ASSERT_EQ(StartGame(*e, {}), "");
  WaitForScene(Constants::menuScene);
  ASSERT_NE(SoundManager::instance.get(), nullptr);
  engine::AudioSource& music = *SoundManager::instance->loopSource;
  ASSERT_TRUE(music.isPlaying());
  OpenSettings();
  ClickOn("Music");
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(e->Find("Music")->FindChild("Off")->activeSelf()) << "its label says so";
  const float heldAt = music.time();
  EXPECT_GT(heldAt, 0.5f);
  Seconds(2);
  ClickOn("Music");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), heldAt + kFrame, 2 * kFrame);
}

}  // namespace
}  // namespace deepfin

namespace deepfin {
namespace {

bool Inside(const engine::Rect& r, const engine::Rect& box) {
  return r.x >= box.x && r.y >= box.y && r.x + r.width <= box.x + box.width &&
         r.y + r.height <= box.y + box.height;
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What the settings offer follows the controls and the display: the stick's side only with the
// on-screen stick, Fullscreen only where the display can switch; the switch shows the display's
// state, also after a change made elsewhere (F11).
TEST_F(MenuSettings, OfferWhatTheControlsAndTheDisplayHave) {
  const struct {
    bool phone, switchable;
  } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "phone " << c.phone << " switchable " << c.switchable);
    TearDown();
    SetUp();
    auto display = std::make_shared<engine::FakeDisplayMode>();
    display->switchable = c.switchable;
    e->platform().display = display;
    e->input().SetPhoneControls(c.phone);
    ASSERT_EQ(StartGame(*e, {}), "");
    WaitForScene(Constants::menuScene);
    OpenSettings();
    EXPECT_EQ(e->Find("StickLeft") != nullptr, c.phone);
    EXPECT_EQ(e->Find("StickRight") != nullptr, c.phone);
    engine::GameObject* full = e->Find("Fullscreen");
    ASSERT_EQ(full != nullptr, c.switchable);
    if (!full) continue;
    // Every switch shown lies inside the box and clear of the others.
    std::vector<engine::Rect> rects;
    for (const char* name :
         {"Sound", "Music", "StickLeft", "StickRight", "Fullscreen", "Close", "Privacy"})
      if (engine::GameObject* o = e->Find(name))
        rects.push_back(o->GetComponent<engine::RectTransform>()->CanvasRect());
    const engine::Rect box = e->Find("SettingsPanel")
                                 ->FindChild("Box")
                                 ->GetComponent<engine::RectTransform>()
                                 ->CanvasRect();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_TRUE(Inside(rects[i], box)) << i;
      for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(Overlap(rects[i], rects[j]));
    }
    EXPECT_TRUE(full->FindChild("Off")->activeSelf());
    ClickOn("Fullscreen");
    EXPECT_TRUE(display->fullscreen);
    EXPECT_TRUE(full->FindChild("On")->activeSelf());
    display->fullscreen = false;  // F11
    Frames(1);
    EXPECT_TRUE(full->FindChild("Off")->activeSelf());
  }
}

}  // namespace
}  // namespace deepfin
