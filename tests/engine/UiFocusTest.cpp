// The keyboard's and pad's focus: moving it among a panel's buttons, pressing the focused one,
// and keeping it on the panel shown on top.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

using engine::Button;
using engine::Canvas;
using engine::Engine;
using engine::GameObject;
using engine::Key;
using engine::Vec2;

namespace {

class Focus : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    // The menu: four buttons in a square, a wide one below them, one that cannot be pressed
    // and one that is hidden.
    menu = Canvas("Menu", 0);
    for (auto [name, x, y] : {std::tuple{"TopLeft", 200.0f, 300.0f},
                              {"TopRight", 600.0f, 300.0f},
                              {"BottomLeft", 200.0f, 150.0f},
                              {"BottomRight", 600.0f, 150.0f}})
      MakeButton(menu, name, {x, y}, {100, 40});
    MakeButton(menu, "Play", {350, 60}, {200, 60});
    MakeButton(menu, "Disabled", {400, 300}, {100, 40})->interactable = false;
    MakeButton(menu, "Hidden", {100, 300}, {100, 40})->gameObject().SetActive(false);
    // A panel on a canvas above: a dimmed backdrop over the whole screen and two buttons.
    GameObject* over = Canvas("Over", 10);
    panel = e.CreateObject("Panel", over);
    Rect(panel, {0, 0}, {1, 1}, {}, {});
    panel->AddComponent<engine::Image>();
    MakeButton(panel, "Yes", {300, 200}, {120, 50});
    MakeButton(panel, "No", {500, 200}, {120, 40});
    panel->SetActive(false);
    e.Step(kFrame);
  }

  GameObject* Canvas(const char* name, int order) {
    GameObject* o = e.CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortingOrder = order;
    return o;
  }
  engine::RectTransform* Rect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                              Vec2 size) {
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
  }
  // A button centred `at` canvas units from the bottom left, counting its clicks.
  Button* MakeButton(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* o = e.CreateObject(name, parent);
    Rect(o, {0, 0}, {0, 0}, at, size);
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick.Add([this, name] { ++clicks[name]; });
    return b;
  }

  void Press(Key k) {
    e.input().SetKey(k, true);
    e.Step(kFrame);
    e.input().SetKey(k, false);
    e.Step(kFrame);
  }
  std::string Focused() {
    Button* b = e.ui().focused();
    return b ? b->gameObject().name() : "none";
  }

  Engine e;
  GameObject* menu = nullptr;
  GameObject* panel = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(Focus, KeysMoveTheFocusToTheNearestButtonThatWayAndTabReadsInOrder) {
  struct Step {
    Key key;
    bool shift;
    const char* focused;
  } steps[] = {
      {Key::Right, false, "Play"},  // no focus yet: the largest button takes it
      {Key::Up, false, "BottomLeft"},
      {Key::D, false, "BottomRight"},
      {Key::W, false, "TopRight"},
      {Key::Left, false, "TopLeft"},  // past the button that cannot be pressed
      {Key::Left, false, "TopLeft"},  // nothing further: it stays
      {Key::Tab, false, "TopRight"},
      {Key::Tab, false, "BottomLeft"},
      {Key::Tab, true, "TopRight"},
      {Key::Down, false, "BottomRight"},
      {Key::Tab, false, "Play"},
      {Key::Tab, false, "TopLeft"},  // round again
      {Key::Tab, true, "Play"},
  };
  for (const Step& s : steps) {
    if (s.shift) e.input().SetKey(Key::Shift, true);
    Press(s.key);
    e.input().SetKey(Key::Shift, false);
    EXPECT_EQ(Focused(), s.focused) << "after key " << static_cast<int>(s.key);
  }
  EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(Focus, ReturnAndSpacePressTheFocusedButtonOnly) {
  Press(Key::Return);
  Press(Key::Space);
  EXPECT_TRUE(clicks.empty()) << "without a focus the keys press nothing";
  Press(Key::Tab);
  ASSERT_EQ(Focused(), "Play");
  // Space also boosts: it waits until the focus has stood a moment.
  Press(Key::Space);
  EXPECT_TRUE(clicks.empty()) << "Space pressed a focus that had only just landed";
  Press(Key::Return);
  EXPECT_EQ(clicks["Play"], 1) << "Return presses at once";
  for (int i = 0; i < 13; ++i) e.Step(kFrame);
  Press(Key::Space);
  e.input().SetGamepadA(true);  // the pad's A is Space
  e.Step(kFrame);
  e.input().SetGamepadA(false);
  e.Step(kFrame);
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Play", 3}}));
}

TEST_F(Focus, TheFocusStaysOnThePanelShownOnTop) {
  Press(Key::Tab);
  Press(Key::Up);
  ASSERT_EQ(Focused(), "BottomLeft");
  panel->SetActive(true);
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "Yes") << "the covered menu gave the focus to the panel's main button";
  Press(Key::Right);
  EXPECT_EQ(Focused(), "No");
  Press(Key::Up);
  Press(Key::Down);
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Yes") << "the buttons under the panel cannot be reached";

  // "No" closes its own panel: the focus goes back to the menu, and the key that pressed it
  // presses nothing there.
  GameObject* no = panel->FindChild("No");
  no->GetComponent<Button>()->onClick.Add([this] { panel->SetActive(false); });
  Press(Key::Right);
  Press(Key::Return);
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"No", 1}}));
  EXPECT_EQ(Focused(), "Play");
  Press(Key::Return);
  EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(Focus, PointersTakeTheFocusAwayAndTypingKeepsTheKeys) {
  Press(Key::Tab);
  ASSERT_EQ(Focused(), "Play");
  e.input().SetMousePosition({10, 10});
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "none");

  // A text entry being edited keeps Space, the arrows and Return for itself.
  GameObject* entry = e.CreateObject("Entry", menu);
  Rect(entry, {0, 0}, {0, 0}, {400, 400}, {200, 30});
  entry->AddComponent<engine::Image>();
  auto* field = entry->AddComponent<engine::InputField>();
  e.Step(kFrame);
  field->ActivateInputField();
  Press(Key::Tab);
  Press(Key::Right);
  Press(Key::Space);
  EXPECT_EQ(Focused(), "none");
  field->DeactivateInputField();
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Play");
}

TEST_F(Focus, TheStickMovesOncePerPushThenRepeatsWhileHeld) {
  Press(Key::Tab);
  ASSERT_EQ(Focused(), "Play");
  e.input().SetStick({0, 0.3f});  // not far enough
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "Play");
  e.input().SetStick({0.2f, 0.9f});  // held up
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "BottomLeft");
  for (int i = 0; i < 20; ++i) e.Step(kFrame);
  EXPECT_EQ(Focused(), "BottomLeft") << "0.4 s: not yet";
  for (int i = 0; i < 4; ++i) e.Step(kFrame);
  EXPECT_EQ(Focused(), "TopLeft") << "repeated after 0.45 s";
  e.input().SetStick({});
  e.Step(kFrame);
  e.input().SetStick({0.9f, 0});
  e.Step(kFrame);
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "TopRight");
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
