/*
 * Edits a UTF-8 text from the keyboard while the field has focus. A click or ActivateInputField
 * gives it focus; Update then turns each frame's backspace and typed characters into a new text
 * and passes it to SetText, which applies the limit, redraws and notifies. Return or a press
 * outside ends the editing with onEndEdit, while OnDisable drops the focus silently.
 */
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Typed text without control characters (tabs, newlines, escapes).
std::string PrintableOnly(std::string_view utf8) {
  std::string out;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

}  // namespace

int InputField::CharacterCount(std::string_view utf8) {
  int n = 0;
  for (char c : utf8)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

// Stops at the lead byte of the character after the last one wanted, so no character is split:
// "aéb" with count 2 gives the 3 bytes of "aé".
std::string InputField::FirstCharacters(std::string_view utf8, int count) {
  std::size_t end = 0;
  int seen = 0;
  while (end < utf8.size()) {
    if (!IsContinuationByte(utf8[end])) {
      if (seen == count) break;
      ++seen;
    }
    ++end;
  }
  return std::string(utf8.substr(0, end));
}

void InputField::SetText(std::string text) {
  if (characterLimit > 0 && CharacterCount(text) > characterLimit)
    text = FirstCharacters(text, characterLimit);
  // An unchanged text is redrawn but not reported, so a listener that sets the same text again
  // does not recurse.
  if (text == text_) {
    Show();
    return;
  }
  text_ = std::move(text);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!interactable || focused_) return;
  focused_ = true;
  engine().ui().NoteEditing(this);
  focusFrame_ = engine().time().frameCount;
  blink_ = 0;
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again returns at once.
  focused_ = false;
  Show();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEvent&) {
  ActivateInputField();
}

void InputField::Start() {
  Show();
}

void InputField::Update() {
  if (!focused_) return;
  Input& in = engine().input();
  // A press outside the entry ends the editing; not the press that gave it the keyboard (a click
  // whose press and release came in one frame, on a button that opened the entry).
  if (engine().time().frameCount != focusFrame_ &&
      (in.GetMouseButtonDown(0) ||
       (in.touchCount() > 0 && in.GetTouch(0).phase == Touch::Phase::Began))) {
    const Vec2 at = in.GetMouseButtonDown(0) ? in.mousePosition() : in.GetTouch(0).position;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || !rect->ContainsScreenPoint(at)) {
      DeactivateInputField();
      return;
    }
  }
  std::string next = text_;
  if (in.GetKeyDown(Key::Backspace) && !next.empty()) {
    // Steps back to the last character's lead byte, so backspace removes all its bytes.
    std::size_t cut = next.size() - 1;
    while (cut > 0 && IsContinuationByte(next[cut])) --cut;
    next.erase(cut);
  }
  const std::string typed = PrintableOnly(in.typedText());
  if (!typed.empty()) {
    // Counted after the backspace: at a limit of 5, a full field that loses one character has room
    // for one typed in the same frame.
    const int room = characterLimit > 0 ? characterLimit - CharacterCount(next) : 1 << 30;
    if (room > 0) next += FirstCharacters(typed, room);
  }
  if (next != text_) {
    blink_ = 0;
    SetText(std::move(next));
  }
  const float before = blink_;
  // The caret shows for the first half of each second; only crossing 0.5 or wrapping redraws, as
  // from 0.49 to 0.51.
  blink_ = std::fmod(blink_ + engine().time().unscaledDeltaTime, 1.0f);
  if ((before < 0.5f) != (blink_ < 0.5f)) Show();
  // Comes last, so onEndEdit receives the characters typed in this frame too.
  if (in.GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::OnDisable() {
  // Hidden (or torn down) while editing: the edit just stops; whoever hid it reads the text.
  focused_ = false;
  Show();
}

void InputField::Show() {
  // The caret is added only to the displayed copy, never to text_.
  if (Text* t = textComponent.get()) t->text = focused_ && blink_ < 0.5f ? text_ + "|" : text_;
  if (Text* p = placeholder.get()) p->gameObject().SetActive(text_.empty() && !focused_);
}

}  // namespace engine
