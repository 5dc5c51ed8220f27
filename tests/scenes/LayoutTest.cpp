// Where the interface puts things, at the window sizes a desktop opens: 1280 x 720 and
// 1600 x 900. Rectangles only, in canvas units: what must not cover what, and what must stay in
// its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Ui.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

bool Inside(const engine::Rect& r, const engine::Rect& box, float margin = 0) {
  return r.x >= box.x + margin && r.y >= box.y + margin &&
         r.x + r.width <= box.x + box.width - margin &&
         r.y + r.height <= box.y + box.height - margin;
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class Layout : public testing::EngineFixture, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const engine::Vec2 size = GetParam();
    e->render().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    e->input().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  void Launch(LaunchSettings s) {
    ASSERT_EQ(StartGame(*e, s), "");
    const std::string scene = s.mode ? SceneOfMode(*s.mode) : Constants::menuScene;
    ASSERT_TRUE(FramesUntilScene(scene));
    Seconds(1.5f);
    if (engine::GameObject* daily = e->Find("DailyRewardPanel")) daily->SetActive(false);
    Frames(1);
  }
  engine::Rect RectOf(const std::string& name) {
    engine::GameObject* o = e->Find(name);
    EXPECT_NE(o, nullptr) << name << " is not shown";
    return o ? o->GetComponent<engine::RectTransform>()->CanvasRect() : engine::Rect{};
  }
  engine::Rect BoxOf(const std::string& panel) {
    engine::GameObject* o = e->Find(panel);
    EXPECT_NE(o, nullptr) << panel << " is not shown";
    engine::GameObject* box = o ? o->FindChild("Box") : nullptr;
    return box ? box->GetComponent<engine::RectTransform>()->CanvasRect() : engine::Rect{};
  }
};

// The first-run hint over the upgrade stands clear of every side button, network or not.
TEST_P(Layout, TheUpgradeHintClearsTheSideButtons) {
  static_cast<engine::FakeNetworkReachability&>(*e->platform().network).reachable = true;
  e->input().SetDesktop(true);
  store().SetInt(Constants::gameLevelPref, 2);  // back from a first match: the gift
  Launch({});
  const engine::Rect hint = RectOf("UpgradeTut");
  for (const char* side : {"ShopBtn", "PassBtn", "WheelBtn", "SettingsBtn", "RateUsBtn",
                           "MoreGamesBtn", "QuitBtn", "PlayBtn"})
    if (e->Find(side)) EXPECT_FALSE(Overlap(hint, RectOf(side))) << side;
}

// The pause panel's buttons keep room from the box's sides and from each other; the shortage
// panel's row has no hole where the video is not offered and no crowding where it is.
TEST_P(Layout, PauseAndShortageRowsHaveRoom) {
  LaunchSettings s;
  s.mode = Modes::IO;
  Launch(s);
  UiManager::instance->PauseBtn();
  Frames(30);
  const engine::Rect pause = BoxOf("Pause");
  const engine::Rect menu = RectOf("Menu"), restart = RectOf("Restart"), resume = RectOf("Resume");
  for (const engine::Rect& b : {menu, restart, resume}) EXPECT_TRUE(Inside(b, pause, 12));
  EXPECT_GE(restart.x - (menu.x + menu.width), 8);
  EXPECT_GE(resume.x - (restart.x + restart.width), 8);
  EXPECT_GT(resume.width * resume.height, menu.width * menu.height) << "the main answer is largest";

  // The power offer before the fish swims stands clear of the minimap.
  TearDown();
  SetUp();
  Launch(s);
  if (e->Find("PowerPopUp3x") && e->Find("Minimap"))
    EXPECT_FALSE(Overlap(RectOf("PowerPopUp3x"), RectOf("Minimap")));
}

TEST_P(Layout, TheShortagePanelsRow) {
  Launch({});
  MenuManager::instance->OpenFishMenu();
  Seconds(1);
  for (const char* buy : {"FishBuyCoinBtn", "FishBuyGemsBtn"}) {
    SCOPED_TRACE(buy);
    ClickOn(buy);
    Frames(30);
    const engine::Rect box = BoxOf("ShortagePanel");
    const engine::Rect close = RectOf("ShortageClose"), hint = RectOf("Hint");
    EXPECT_TRUE(Inside(close, box, 8));
    // Between the hint and the row at most a button's height of room.
    EXPECT_LT(hint.y - (close.y + close.height), 40);
    if (engine::GameObject* v = e->Find("ShortageVideoBtn")) {
      const engine::Rect video = v->GetComponent<engine::RectTransform>()->CanvasRect();
      EXPECT_TRUE(Inside(video, box, 8));
      EXPECT_GE(close.x - (video.x + video.width), 16) << "apart";
    } else {
      EXPECT_NEAR(close.center().x, box.center().x, 0.5f) << "alone in the middle";
    }
    ClickOn("ShortageClose");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, Layout,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1600, 900}),
                         [](const auto& size) {
                           return std::to_string(static_cast<int>(size.param.x)) + "x" +
                                  std::to_string(static_cast<int>(size.param.y));
                         });

}  // namespace
}  // namespace deepfin
