// The text entry: focus by click, typing within the character limit, Backspace, and the ways
// editing ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace {

using engine::InputField;
using engine::Key;

// These tests drive a text entry through the whole engine: input is fed to the engine's input
// state, a frame is stepped, and the field's text and focus are read back. The fixture builds a
// canvas with one entry and a label that displays its text. The helpers feed input and then step,
// because the field reacts during a frame and not at the moment of the call. Each finished edit is
// appended to a list, so a test can check both the texts and how many times editing ended.
class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = e.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* o = e.CreateObject("entry", canvas);
    rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {200, 40};
    o->AddComponent<engine::Image>();
    engine::GameObject* label = e.CreateObject("label", o);
    label->AddComponent<engine::RectTransform>();
    field = o->AddComponent<InputField>();
    field->textComponent = label->AddComponent<engine::Text>();
    field->characterLimit = 12;
    field->onEndEdit.Add([this](const std::string& t) { ended.push_back(t); });
    e.Step(0.02f);
  }
  void Frame() { e.Step(0.02f); }
  void ClickAt(engine::Vec2 p) {
    e.input().SetMousePosition(p);
    e.input().SetMouseButton(0, true);
    Frame();
    e.input().SetMouseButton(0, false);
    Frame();
  }
  void ClickField() { ClickAt(rect->ScreenRect().center()); }
  void Type(const std::string& s) {
    e.input().AddTypedText(s);
    Frame();
  }
  void Press(Key k) {
    e.input().SetKey(k, true);
    Frame();
    e.input().SetKey(k, false);
    Frame();
  }

  // Declared before the engine so that it is destroyed after it: the end-of-edit callback writes
  // here for as long as the field exists.
  std::vector<std::string> ended;
  engine::Engine e;
  engine::RectTransform* rect = nullptr;
  InputField* field = nullptr;
};

TEST_F(InputFieldTest, TakesTypingOnlyWhileFocusedAndNeverPastTheLimit) {
  Type("ignored");
  EXPECT_EQ(field->text(), "") << "not focused yet";
  ClickField();
  ASSERT_TRUE(field->isFocused());
  Type("Captain");
  // "Captain" takes 7 of the 12 characters. Without the tab, " Finl" fills the other 5, and "ey!"
  // is refused.
  Type(" Fin\tley!");  // the tab is dropped
  EXPECT_EQ(field->text(), "Captain Finl") << "12 characters, the rest cannot be typed";
  Press(Key::Backspace);
  // The limit counts characters, not bytes: 11 characters plus one two-byte é make 12 characters
  // in 13 bytes.
  Type("\xC3\xA9\xC3\xA9");  // two é, room for one
  EXPECT_EQ(field->text(), "Captain Fin\xC3\xA9");
  EXPECT_EQ(InputField::CharacterCount(field->text()), 12);
  Press(Key::Backspace);
  EXPECT_EQ(field->text(), "Captain Fin") << "Backspace takes a whole character";
  field->SetText("a name much longer than twelve");
  EXPECT_EQ(field->text(), "a name much ");
}

TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsEditingOnce) {
  ClickField();
  Type("Bubbles");
  Press(Key::Return);
  EXPECT_FALSE(field->isFocused());
  ClickField();
  Type("!");
  // The entry is 40 high, so a point 300 from its centre lies well outside it.
  ClickAt(rect->ScreenRect().center() + engine::Vec2{0, 300});
  EXPECT_FALSE(field->isFocused());
  Type("?");
  // Two entries exactly: neither the frames after an ending nor the unfocused "?" may report the
  // text again.
  EXPECT_EQ(ended, (std::vector<std::string>{"Bubbles", "Bubbles!"}));
  EXPECT_EQ(field->textComponent->text, "Bubbles!") << "no caret once editing ends";
}

// A quick click (press and release in one frame) on a button that hands the entry the keyboard:
// that press is not a press elsewhere.
TEST_F(InputFieldTest, KeepsTheKeyboardGivenByAClickElsewhereInOneFrame) {
  engine::GameObject& canvas = rect->gameObject().transform().parent()->gameObject();
  engine::GameObject* o = e.CreateObject("opener", &canvas);
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = r->anchorMax = {0.5f, 0.9f};
  r->sizeDelta = {100, 40};
  o->AddComponent<engine::Image>();
  auto* b = o->AddComponent<engine::Button>();
  b->onClick.Add([this] { field->ActivateInputField(); });
  Frame();
  e.input().SetMousePosition(r->ScreenRect().center());
  e.input().SetMouseButton(0, true);
  // Press and release arrive before the same frame, so the click must be recognised although the
  // button is already up when the frame runs.
  e.input().SetMouseButton(0, false);
  Frame();
  ASSERT_TRUE(field->isFocused());
  Type("Fin");
  EXPECT_EQ(field->text(), "Fin");
  ClickAt(rect->ScreenRect().center() + engine::Vec2{0, 300});
  EXPECT_FALSE(field->isFocused()) << "a later press elsewhere still ends the editing";
}

}  // namespace
