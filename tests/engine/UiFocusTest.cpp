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

// Drives a whole engine with fake keys, stick and pointers, then compares the name of the focused
// button and the clicks each button counted. SetUp builds a menu and, on a canvas sorted above it,
// a panel that starts hidden; the tests show that panel to see the focus move between the two.
// Input only takes effect when a frame is stepped, so the tests set a state, step, and then look.
// The buttons share one click map keyed by name, which is why names differ across both canvases.
class Focus : public ::testing::Test {
 protected:
  // Seconds per step. The waits below are counted in these frames: 15 of them are 0.3 s, 20 are
  // 0.4 s.
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    // The menu: four buttons in a square, a wide one below them, one that cannot be pressed
    // and one that is hidden.
    menu = Canvas("Menu", 0);
    // Only the first entry spells out std::tuple: the element type is deduced from it and the
    // other braces convert to it.
    for (auto [name, x, y] : {std::tuple{"TopLeft", 200.0f, 300.0f},
                              {"TopRight", 600.0f, 300.0f},
                              {"BottomLeft", 200.0f, 150.0f},
                              {"BottomRight", 600.0f, 150.0f}})
      MakeButton(menu, name, {x, y}, {100, 40});
    // At 200 x 60 this is the largest button of the menu, so a first focus lands here. Its centre
    // at x 350 is nearer to BottomLeft (200) than to BottomRight (600), which gives Up a single
    // right answer.
    MakeButton(menu, "Play", {350, 60}, {200, 60});
    // Stands midway between TopLeft and TopRight on their row, so a sideways move that failed to
    // skip it would stop here.
    MakeButton(menu, "Disabled", {400, 300}, {100, 40})->interactable = false;
    // Lies to the left of TopLeft, where a further Left would find it if hidden buttons counted.
    MakeButton(menu, "Hidden", {100, 300}, {100, 40})->gameObject().SetActive(false);
    // A panel on a canvas above: a dimmed backdrop over the whole screen and two buttons.
    GameObject* over = Canvas("Over", 10);
    panel = e.CreateObject("Panel", over);
    // Anchors at opposite corners with no size of its own stretch the panel over the whole canvas,
    // so its image covers every menu button.
    Rect(panel, {0, 0}, {1, 1}, {}, {});
    panel->AddComponent<engine::Image>();
    // Yes is the larger of the two (120 x 50 against 120 x 40), and both are centred at y 200, so
    // Up and Down have nowhere to go within the panel.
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
  // With both anchors on one point, `size` is the element's size; with the anchors apart it is
  // added to the stretch between them.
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
    // The name is captured by copy, because the listener outlives this call and its argument.
    b->onClick.Add([this, name] { ++clicks[name]; });
    return b;
  }

  // One frame with the key down and one with it up, so the same key can be pressed again straight
  // away as a new press. Each call therefore also passes 0.04 s.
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
  // A button has no entry until its first click, so an empty map means nothing was pressed.
  // Reading with [] adds a zero entry, which would spoil a later check for emptiness.
  std::map<std::string, int> clicks;
};

TEST_F(Focus, KeysMoveTheFocusToTheNearestButtonThatWayAndTabReadsInOrder) {
  // The rows form one chain: each starts from the button the row before it ended on, so a changed
  // row shifts the meaning of those after it.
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
    // Let go only after both frames of the press, so that Tab is seen with Shift down.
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
  // 0.26 s more, on top of the frames the presses above took, lets the focus stand long enough for
  // Space.
  for (int i = 0; i < 13; ++i) e.Step(kFrame);
  Press(Key::Space);
  e.input().SetGamepadA(true);  // the pad's A is Space
  e.Step(kFrame);
  e.input().SetGamepadA(false);
  e.Step(kFrame);
  // Return, Space and the pad's A make three. Comparing the whole map also shows that no other
  // button was clicked.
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
  // Neither key finds a button on the panel, so the focus stays on No and Tab then wraps round to
  // Yes. Were the menu reachable, Up from No could have gone to TopRight.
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
  // The map has no entry for Play, so the Return that closed the panel did not carry on to the
  // menu.
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"No", 1}}));
  // The menu's largest button gets the focus, not BottomLeft, which had it before the panel
  // opened.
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
  // While the entry is edited even Tab brings no focus; the same key does so once editing has
  // ended.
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
  // The stick leans a little to the right as well, but the larger part decides and the focus goes
  // up.
  e.input().SetStick({0.2f, 0.9f});  // held up
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "BottomLeft");
  for (int i = 0; i < 20; ++i) e.Step(kFrame);
  EXPECT_EQ(Focused(), "BottomLeft") << "0.4 s: not yet";
  // 24 frames since the first move make 0.48 s, just past the repeat delay; the 20 before made 0.4
  // s, just short of it.
  for (int i = 0; i < 4; ++i) e.Step(kFrame);
  EXPECT_EQ(Focused(), "TopLeft") << "repeated after 0.45 s";
  // A frame with the stick centred ends the hold, so the next push moves at once instead of
  // waiting for a repeat.
  e.input().SetStick({});
  e.Step(kFrame);
  e.input().SetStick({0.9f, 0});
  e.Step(kFrame);
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "TopRight");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Focus, APanelNamesTheButtonTheFirstFocusLandsOn) {
  Button* no = panel->FindChild("No")->GetComponent<Button>();
  // The mark sits on the hidden panel's button and has no say in where the menu's first focus
  // lands.
  no->defaultFocus = true;
  Press(Key::Tab);
  ASSERT_EQ(Focused(), "Play") << "with none marked, the largest";
  panel->SetActive(true);
  e.Step(kFrame);
  EXPECT_EQ(Focused(), "No") << "the panel over the focus: its marked button, not the largest";
  panel->SetActive(false);
  e.Step(kFrame);
  e.input().SetMousePosition({5, 5});  // the focus goes
  e.Step(kFrame);
  panel->SetActive(true);
  no->interactable = false;  // a marked button that cannot be pressed does not count
  e.Step(kFrame);
  // No focus existed when the panel was shown, so this key brings one rather than moving it, and
  // with No out of the running it falls to Yes.
  Press(Key::Down);
  EXPECT_EQ(Focused(), "Yes");
}

// What the keys of play do on a panel that comes up during play, and on one the player opened:
// one row per case, each run on both kinds of panel.
TEST_F(Focus, KeysHeldOrPressedForPlayDoNotAnswerAGuardedPanel) {
  // Every act steps at least one frame before it ends, so the next act meets its result.
  enum class Do { Hold, Let, Tap, PadA, PadX, Stick, Rest, Click, LetAndPressAgain };
  // `key` matters to Hold, Let, Tap and LetAndPressAgain, `stick` to Stick alone; Key::Count
  // stands for no key.
  struct Act {
    Do what;
    Key key = Key::Count;
    Vec2 stick{};
  };
  struct Outcome {
    const char* focused;
    int presses;  // of the panel's buttons
  };
  struct Case {
    const char* name;
    std::vector<Key> heldAsShown;
    Vec2 stickAsShown;
    std::vector<Act> acts;
    Outcome guarded, plain;
  };
  const Act tab{Do::Tap, Key::Tab}, rest{Do::Rest};
  // For example, with the stick held on, three rests make 0.9 s: on the plain panel the push first
  // lands on Yes and a repeat moves on to No, while the guarded panel ignores it until it is let
  // go.
  const Case cases[] = {
      {"Return presses", {}, {}, {tab, {Do::Tap, Key::Return}}, {"Yes", 1}, {"Yes", 1}},
      {"the pad's X presses", {}, {}, {tab, {Do::PadX}}, {"Yes", 1}, {"Yes", 1}},
      {"a click presses", {}, {}, {{Do::Click}}, {"none", 1}, {"none", 1}},
      {"Space on a rested focus",
       {},
       {},
       {tab, rest, {Do::Tap, Key::Space}},
       {"Yes", 0},
       {"Yes", 1}},
      {"the pad's A on a rested focus", {}, {}, {tab, rest, {Do::PadA}}, {"Yes", 0}, {"Yes", 1}},
      {"a fresh arrow with nothing held", {}, {}, {{Do::Tap, Key::Right}}, {"Yes", 0}, {"Yes", 0}},
      {"steering held on: another arrow",
       {Key::Right},
       {},
       {{Do::Tap, Key::Left}, {Do::Tap, Key::Up}, rest, {Do::Tap, Key::Space}},
       {"none", 0},
       {"Yes", 1}},
      {"one steering key let go, another still held",
       {Key::Right, Key::W},
       {},
       {{Do::Let, Key::Right}, {Do::Tap, Key::Right}},
       {"none", 0},
       {"Yes", 0}},
      {"the steering let go, then arrows",
       {Key::Right, Key::W},
       {},
       {{Do::Let, Key::Right}, {Do::Let, Key::W}, {Do::Tap, Key::Down}, {Do::Tap, Key::D}},
       {"No", 0},
       {"No", 0}},
      {"the stick held on", {}, {0.9f, 0}, {rest, rest, rest}, {"none", 0}, {"No", 0}},
      {"the stick let go, then pushed",
       {},
       {0.9f, 0},
       {{Do::Stick, Key::Count, {}}, {Do::Stick, Key::Count, {0, 0.9f}}},
       {"Yes", 0},
       {"Yes", 0}},
      {"Return held as it showed, let go and pressed in one frame",
       {Key::Return},
       {},
       {tab, {Do::LetAndPressAgain, Key::Return}},
       {"Yes", 0},
       {"Yes", 1}},
      {"Tab held as it showed",
       {Key::Tab},
       {},
       {{Do::LetAndPressAgain, Key::Tab}},
       {"none", 0},
       {"Yes", 0}},
  };
  engine::Input& in = e.input();
  auto* guard = panel->AddComponent<engine::PlayPanelGuard>();
  // Play: nothing under the panel can take the focus.
  menu->SetActive(false);
  for (const bool guarded : {true, false}) {
    for (const Case& c : cases) {
      const std::string row = std::string(c.name) + (guarded ? " (guarded)" : " (plain)");
      guard->SetEnabled(guarded);
      // Set a frame before the panel appears, so these keys are already held, not newly pressed,
      // when it shows.
      for (Key k : c.heldAsShown) in.SetKey(k, true);
      in.SetStick(c.stickAsShown);
      e.Step(kFrame);
      panel->SetActive(true);  // as a match's end would, in the middle of a frame
      e.Step(kFrame);
      for (const Act& a : c.acts) {
        switch (a.what) {
          case Do::Hold:
          case Do::Let:
            in.SetKey(a.key, a.what == Do::Hold);
            e.Step(kFrame);
            break;
          case Do::Tap:
            Press(a.key);
            break;
          case Do::PadA:
          case Do::PadX:
            for (bool down : {true, false}) {
              (a.what == Do::PadA ? in.SetGamepadA(down) : in.SetGamepadX(down));
              e.Step(kFrame);
            }
            break;
          case Do::Stick:
            in.SetStick(a.stick);
            e.Step(kFrame);
            break;
          case Do::Rest:
            for (int i = 0; i < 15; ++i) e.Step(kFrame);
            break;
          case Do::Click: {
            // Taken from the laid out button in screen pixels, so the click hits it at whatever
            // scale the canvas has.
            const Vec2 at = panel->FindChild("Yes")
                                ->GetComponent<engine::RectTransform>()
                                ->ScreenRect()
                                .center();
            e.ui().PointerDown(-1, at);
            e.ui().PointerUp(-1, at);
            e.Step(kFrame);
            break;
          }
          case Do::LetAndPressAgain:
            // Both changes fall before one step: the key is down in the frame before and in the
            // frame after, and only the release in between tells the new press from the old hold.
            in.SetKey(a.key, false);
            in.SetKey(a.key, true);
            e.Step(kFrame);
            break;
        }
      }
      const Outcome& want = guarded ? c.guarded : c.plain;
      EXPECT_EQ(Focused(), want.focused) << row;
      EXPECT_EQ(clicks["Yes"] + clicks["No"], want.presses) << row;
      // Let everything go and start the next row afresh.
      for (int k = 0; k < static_cast<int>(Key::Count); ++k) in.SetKey(static_cast<Key>(k), false);
      in.SetStick({});
      panel->SetActive(false);
      e.ui().SetFocus(nullptr);
      // This frame lets the releases and the hidden panel take effect before the next row sets its
      // own keys; the clicks are cleared after it so that none carry over.
      e.Step(kFrame);
      clicks.clear();
    }
  }
}

TEST_F(Focus, AGuardForOneShowingLapsesWhenItsPanelIsHidden) {
  auto* guard = panel->AddComponent<engine::PlayPanelGuard>();
  guard->oneShowing = true;
  // One full showing: focus by Tab, 0.3 s of rest so that Space would normally count, Space, then
  // a frame hidden so the next call is a separate showing. Both buttons are summed, so it does not
  // matter which one Tab reached.
  auto spaceOnPanel = [this] {
    panel->SetActive(true);
    e.Step(kFrame);
    Press(Key::Tab);
    for (int i = 0; i < 15; ++i) e.Step(kFrame);
    Press(Key::Space);
    panel->SetActive(false);
    e.Step(kFrame);
    const int presses = clicks["Yes"] + clicks["No"];
    clicks.clear();
    return presses;
  };
  EXPECT_EQ(spaceOnPanel(), 0) << "the showing it was on for";
  // The guard switched itself off when the panel was hidden; nothing in the test did it.
  EXPECT_FALSE(guard->enabled());
  EXPECT_EQ(spaceOnPanel(), 1) << "shown again, the panel has the usual keys";
  // oneShowing is still set, so switching the guard on is all it takes to cover another showing.
  guard->SetEnabled(true);
  EXPECT_EQ(spaceOnPanel(), 0) << "switched on again, it guards the next showing";
}

}  // namespace
