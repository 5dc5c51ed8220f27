#pragma once
// The interface toolkit: a canvas with a landscape reference resolution of 800 x 450 scaled to
// the window, rectangles with anchors, text, images with a fill amount, sliders, buttons, a
// text entry, and pointer routing to the topmost element under the pointer.
//
// Canvas units: the reference resolution, scaled uniformly to fit the render target (the
// canvas scale factor is min(width / 800, height / 450)). Screen units: pixels, origin bottom
// left, as Input reports them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom left
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class Canvas : public Behaviour {
 public:
  Vec2 referenceResolution{800, 450};
  int sortingOrder = 0;  // canvases with higher order draw and receive pointers on top
  // Screen pixels per canvas unit: min(width / reference x, height / reference y) of the render
  // target, so the reference rectangle always fits.
  float scaleFactor() const;
  // The whole render target in canvas units, origin (0, 0): (width, height) / scaleFactor. Wider
  // or taller targets than the reference show more canvas units along that axis.
  Rect rect() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Layout of a UI element relative to its parent rectangle: the nearest ancestor's RectTransform,
// or the canvas rectangle for an element with none between it and the canvas. Anchors are
// fractions of the parent; the pivot is a fraction of this rectangle; anchoredPosition (the
// pivot's offset from its anchor point) and sizeDelta (added to the anchors' span) are canvas
// units. The object's transform scale (x, y) scales the rectangle and its children around the
// pivot, and its rotation about the view axis (z; a tilt about x or y is ignored) turns the
// element and its children about the pivot, counter-clockwise for a positive angle; the
// transform's position is not used. Nested canvases lay out as plain elements and take the
// outermost canvas's scale.
//
// A turned element's rectangle is the unturned one, placed where the turns above it carry its
// pivot; it is drawn, and hit by pointers, turned about its pivot by the angle the rectangle
// queries report. Under a turn, uneven scales do not skew an element and a mirrored one is drawn
// unmirrored.
class RectTransform : public Behaviour {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The rectangle in screen pixels (the object's transform scale is applied around the pivot).
  // `angle`, if given, receives the turn it is drawn with: degrees counter-clockwise about the
  // pivot, its own and its ancestors' together; exactly 0 when nothing turns.
  Rect ScreenRect(float* angle = nullptr) const;
  // The same in canvas units.
  Rect CanvasRect(float* angle = nullptr) const;
  // Whether a screen point lies on the element as it is drawn (turned about its pivot).
  bool ContainsScreenPoint(Vec2 screen) const;
  Canvas* canvas() const;
};

// Something drawn in a RectTransform. raycastTarget: it receives and blocks pointers.
class Graphic : public Behaviour {
 public:
  Color color;
  bool raycastTarget = true;
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 24;  // canvas units
  Align alignment = Align::Center;
  // Drawn smaller than fontSize where the text would be wider than its rectangle, so it never
  // runs past its box's sides (a canvas text only).
  bool bestFit = false;
  Text() { raycastTarget = false; }
};

class Image : public Graphic {
 public:
  Sprite sprite;
  // Horizontal fill from the left, 0 to 1, for meters.
  float fillAmount = 1;
  bool filled = false;
};

struct PointerEvent {
  int pointerId = 0;  // -1 the mouse, otherwise a finger
  Vec2 position;      // screen pixels
  Vec2 pressPosition;
};

// Behaviours that want pointer events implement this; they get them when their object's
// RectTransform is the topmost raycast target under the pointer (down), and then for the rest
// of that press (drag, up) wherever the pointer goes.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Released over the element it was pressed on.
  virtual void OnPointerClick(const PointerEvent&) {}
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  // Kept within [minValue, maxValue].
  void SetValue(float v);
  Event<float> onValueChanged;

 private:
  float value_ = 0;
};

class Button : public Behaviour, public PointerHandler {
 public:
  // Room for the click handler a panel's button gets when the panel is first shown.
  Button() { onClick.Reserve(1); }
  bool interactable = true;
  // The keyboard and pad focus may rest on it (see UiInput). Off for the buttons of play
  // itself (pause, boost), whose keys steer and boost while a match runs.
  bool navigable = true;
  // The panel's main button: where a first focus key puts the focus (see UiInput), such as
  // the claim of a reward waiting on it.
  bool defaultFocus = false;
  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;
  // What a click does, from the keyboard or the pad: press, release and click in turn;
  // nothing while it is not interactable.
  void Press();
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
};

// A one-line text entry. A click gives it the keyboard; typed text goes in up to
// `characterLimit` characters (0: no limit; characters, not bytes), Backspace takes the last
// one out, and Return or a press anywhere else ends the editing (raising onEndEdit; hiding the
// entry stops the editing without it). Control characters are never
// taken. `textComponent` shows the text, with a blinking caret while editing; `placeholder` (if
// set) shows while the entry is empty and not being edited.
class InputField : public Behaviour, public PointerHandler {
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;
  bool interactable = true;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the limit; onValueChanged is raised when the text changes.
  void SetText(std::string text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  void OnPointerClick(const PointerEvent&) override;
  // The number of characters in UTF-8 text, and its first `count` characters.
  static int CharacterCount(std::string_view utf8);
  static std::string FirstCharacters(std::string_view utf8, int count);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show();
  std::string text_;
  bool focused_ = false;
  long focusFrame_ = -1;  // the frame it got the keyboard in
  float blink_ = 0;
};

// Marks a panel that comes up while the player is playing or just after (a revive, the results,
// what shows over the menu a match led back to), so the keys of play cannot answer it. For the
// focus on a button under it, while it is active and enabled:
// - a key, or the stick, held as it showed does nothing there until it has been let go;
// - Space (and the pad's A, which comes in as Space) never presses a button: they boost in play.
//   Return does, and so do pointers;
// - the steering keys (arrows, WASD) and the stick move the focus only once all of them have
//   been let go at the same time since it showed.
// Every showing starts afresh. With `oneShowing` it guards only the showing it was enabled for:
// hidden, it switches itself off, and the panel keeps the usual keys until it is switched on
// again.
class PlayPanelGuard : public Behaviour {
 public:
  // Of the stick's travel: nearer the centre than this, the stick counts as let go.
  static constexpr float kStickRest = 0.3f;
  bool oneShowing = false;

  // Whether `k` has been held without a break since the panel showed.
  bool HeldSinceShown(Key k) const { return heldKeys_[static_cast<std::size_t>(k)]; }
  // Whether every steering key and the stick have been let go together since it showed.
  bool steeringLetGo() const { return steeringLetGo_; }
  // Takes in this frame's input; UiInput calls it before the focus keys are read.
  void Observe(const Input& in);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::array<bool, static_cast<std::size_t>(Key::Count)> heldKeys_{};
  bool steeringLetGo_ = false;
};

// Routes pointer presses to the interface, and the keyboard's and pad's focus. The engine
// feeds it from Input at the start of each frame; tests call the Pointer* functions directly. A
// press goes to the nearest active, enabled PointerHandler behaviour on the hit object or its
// ancestors; drag and up follow that handler until the pointer is released. A handler found
// inactive, disabled or destroyed when an event is due, or at the start of a frame, loses the rest
// of that press even if it comes back before the release.
class UiInput {
 public:
  // Room for a few presses and guarded panels at once from the start, so the first tap of a
  // run, or the first panel of a death, allocates none.
  explicit UiInput(class Engine& engine) : engine_(engine) {
    presses_.reserve(kPressRoom);
    guards_.reserve(kGuardRoom);
  }
  // Reads the mouse and touches of this frame and sends the matching pointer events.
  void Process();
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  // The topmost raycast target under a screen point, or nullptr: the active, enabled Graphic
  // with raycastTarget whose object's rectangle, as drawn, contains the point, on the canvas with
  // the highest sortingOrder, and among equals the one drawn last (depth first, children after
  // their parent, later siblings after earlier ones).
  RectTransform* Hit(Vec2 screen) const;
  // Whether a raycast target is under the point (so the world below should ignore a press there).
  bool IsPointerOverUi(Vec2 screen) const { return Hit(screen) != nullptr; }
  void Add(Canvas* c);
  void Remove(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // Keyboard and pad focus, so every panel can be played without a pointer. The arrow keys,
  // WASD and the pad's stick move the focus to the nearest focusable button that way; Tab
  // moves it on in reading order (rows from the top, each from the left), Shift+Tab back, both
  // wrapping round; Return presses the focused button, and so do Space and the pad's A (which
  // comes in as Space) once the focus has stood on it for kSpaceRest: both also boost in a
  // match, and a fish steered and boosted hard as a panel comes up must not press what the
  // focus has only just landed on. On a panel marked by a PlayPanelGuard its rules hold as well.
  // A button is focusable while it is active, enabled, interactable and navigable, its centre
  // lies on screen and a press there would reach it: a panel shown above covers the buttons
  // below it, so the focus stays on the topmost panel. With no focus, a move key puts it on the
  // main button of what is shown: the first focusable one marked defaultFocus in reading order,
  // else the largest. A focus whose button stops being focusable moves that way at the start of
  // the next frame (the panel it pressed opened another, or closed), or goes if nothing is left.
  // Pointer input takes the focus away, and the keys do nothing while a text entry is being
  // edited.
  static constexpr double kSpaceRest = 0.25;  // real seconds
  Button* focused() const { return focus_.get(); }
  // Puts the focus on `b` (nullptr: no focus), focusable or not.
  void SetFocus(Button* b);
  bool Focusable(const Button& b) const;
  // The text entry that has the keyboard, kept so the focus keys leave it alone.
  void NoteEditing(InputField* field);
  // The guards of the panels shown (PlayPanelGuard registers itself).
  void AddGuard(PlayPanelGuard* g);
  void RemoveGuard(PlayPanelGuard* g);
  // The guard of the panel `b` is on: the nearest active, enabled one on it or its ancestors.
  static const PlayPanelGuard* GuardOf(const Button& b);

 private:
  static constexpr std::size_t kPressRoom = 8;
  static constexpr std::size_t kPathRoom = 8;   // levels of a canvas's place in the hierarchy
  static constexpr std::size_t kGuardRoom = 8;  // panels with a guard shown at once
  struct Press {
    int pointerId;
    Vec2 pressPosition;
    Ref<RectTransform> target;
    Ref<Behaviour> handler;  // a PointerHandler
  };
  // Ends a press without a click (a second down for a pointer that is still pressed).
  void Cancel(int pointerId, Vec2 screen);
  // Drops presses whose handler can no longer receive events.
  void Prune();
  // The focus keys of this frame, after the pointers.
  void Navigate();
  // Every focusable button, in hierarchy order (only built when a focus key is used).
  // Into a list kept between calls, so moving the focus allocates nothing.
  const std::vector<Button*>& FocusableButtons() const;
  // The main button among `buttons` (see above), or nullptr.
  Button* MainOf(const std::vector<Button*>& buttons) const;
  // `buttons` in reading order, into a list kept between calls.
  const std::vector<Button*>& InReadingOrder(const std::vector<Button*>& buttons) const;
  class Engine& engine_;
  std::vector<Press> presses_;
  std::vector<Canvas*> canvases_;
  // Hit's storage for the root canvases and their places in the hierarchy, reused.
  mutable std::vector<std::pair<std::vector<int>, const Canvas*>> hitRoots_;
  mutable std::vector<Button*> focusable_;
  mutable std::vector<Button*> ordered_;
  std::vector<PlayPanelGuard*> guards_;
  bool mouseHeld_ = false;  // a mouse press was sent and its release not yet
  Vec2 lastMouse_;
  Ref<Button> focus_;
  bool hasFocus_ = false;  // a focus was set (its button may have gone since)
  double focusSince_ = 0;  // the real time the focus last moved
  Ref<InputField> editing_;
  Vec2 heldStick_;           // the stick's direction being held (a unit axis), or zero
  float stickRepeatIn_ = 0;  // real seconds until a held stick moves the focus again
};

}  // namespace engine
