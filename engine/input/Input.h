#pragma once
// Input state for one frame: keyboard, mouse, touches, a gamepad's left stick, A and X buttons,
// and the platform the game believes it runs on. Fed by the platform (SdlInput translates SDL's
// events), or by tests.
// Screen positions are in pixels with the origin at the bottom left.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Shift is either shift key; Tab moves the interface's keyboard focus (with Shift, backwards).
enum class Key {
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  W,
  S,
  Space,
  Escape,
  Return,
  Backspace,
  Tab,
  Shift,
  Count
};

// A finger on the screen this frame. A finger lifted in the frame it touched down still reads
// Began for that frame and Ended for the next one.
struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// What a frame reads of the input, edges included: taken by a recorder after the frame's input
// was applied, and put back by a playback in its place. Bit k of a key mask is Key k; bit b of a
// button mask is mouse button b.
struct InputState {
  std::uint32_t keys = 0, keysDown = 0, keysUp = 0;
  std::uint8_t buttons = 0, buttonsDown = 0, buttonsUp = 0;
  Vec2 mouse;
  Vec2 stick;
  std::vector<Touch> touches;
  std::string typed;
  int screenWidth = 0, screenHeight = 0;
  bool phoneControls = false;
  bool desktop = true;
};

class Input {
 public:
  // Room for a frame's worth of input fed mid-frame from the start: the first click or key of
  // a run allocates nothing.
  Input() {
    pending_.reserve(kFeedRoom);
    applying_.reserve(kFeedRoom);
  }
  // "Horizontal" or "Vertical": arrows, WASD and the gamepad's left stick, in [-1, 1].
  // Unknown names read 0.
  float GetAxis(std::string_view name) const;
  // Space is held while either the keyboard's Space or the pad's A is, Return while the
  // keyboard's Return or the pad's X is.
  bool GetKey(Key k) const { return keys_[Index(k)]; }
  bool GetKeyDown(Key k) const { return keysDown_[Index(k)]; }
  // Whether `k` went down this frame and nobody has taken that press yet; takes it. One press
  // then acts once, for the first taker (a panel's Escape before the menu's behind it).
  bool TakeKeyDown(Key k) {
    if (!keysDown_[Index(k)] || keysTaken_[Index(k)]) return false;
    keysTaken_[Index(k)] = true;
    return true;
  }
  bool GetKeyUp(Key k) const { return keysUp_[Index(k)]; }
  // Button 0 is the primary button.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mouse_; }
  // The pad's left stick, each axis in [-1, 1], up positive (the dead zone reads 0).
  Vec2 stick() const { return stick_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  // Text typed this frame, UTF-8 (what the keyboard layout and input method made of the keys).
  const std::string& typedText() const { return typed_; }

  // The game takes the phone control paths (touch joystick, tap by finger) when this is set:
  // on a phone, or on desktop with the touch-controls setting.
  bool phoneControls() const { return phoneControls_; }
  void SetPhoneControls(bool on) { phoneControls_ = on; }
  // True on the desktop build: the boost needs a full-enough meter there.
  bool desktop() const { return desktop_; }
  void SetDesktop(bool on) { desktop_ = on; }

  // Feeding, from the platform or scripted by tests. SetKey is the keyboard; the pad's A feeds
  // Space through SetGamepadA, and its X Return through SetGamepadX (the pad's way to answer a
  // panel on which A, the boost, presses nothing), kept apart so neither releases the other. Input
  // fed while a frame runs (a computer player acting from a behaviour) takes effect at the start of
  // the next frame, as a device's would, so every reader sees its edges for one whole frame.
  void SetKey(Key k, bool down);
  void SetMouseButton(int button, bool down);
  void SetMousePosition(Vec2 p);
  void SetTouches(std::vector<Touch> touches);
  // The pad's left stick, each axis in [-1, 1], up positive.
  void SetStick(Vec2 v);
  void SetGamepadA(bool down);
  void SetGamepadX(bool down);
  // One finger of a touch screen, screen pixels, fed between frames as the device reports it.
  // A finger lifted in the frame it went down still reads Began for that frame.
  void FingerDown(int id, Vec2 p);
  void FingerMotion(int id, Vec2 p);
  void FingerUp(int id, Vec2 p);
  // Typed text, as the platform's text-input events bring it.
  void AddTypedText(std::string utf8);
  // Screen height in pixels, to flip a top-left origin.
  void SetScreenHeight(int h) { screenHeight_ = h; }
  // Screen size in pixels: touches come from the platform as fractions of it.
  void SetScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // The state this frame reads (call it after BeginFrame), into `out`, whose storage is reused.
  void Capture(InputState& out) const;
  // Makes the frame read `s` instead of what was fed (call it after BeginFrame); no press of
  // it has been taken yet.
  void Replace(const InputState& s);
  // The engine calls these around each frame: input fed meanwhile waits for the next one.
  void BeginFrame();
  // Clears the per-frame edges.
  void EndFrame();

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  // Sets keys_ and its edges from the keyboard and the pad.
  void Refresh(Key k);
  // Runs `apply` now between frames, or at the next frame's start during one.
  template <typename F>
  void Feed(F apply) {
    if (inFrame_)
      pending_.emplace_back(std::move(apply));
    else
      apply();
  }
  static constexpr std::size_t kFeedRoom = 16;
  bool inFrame_ = false;
  // Input fed during a frame, and the list being applied; both keep their storage.
  std::vector<std::function<void()>> pending_, applying_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyboard_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{}, keysDown_{}, keysUp_{},
      keysTaken_{};
  std::array<bool, 3> mouse_buttons_{}, mouseDown_{}, mouseUp_{};
  Vec2 mouse_;
  std::string typed_;
  Vec2 stick_;
  bool padA_ = false;
  bool padX_ = false;
  std::vector<Touch> touches_;
  std::vector<int> liftedOnBegan_;  // fingers that read Began this frame and Ended the next
  bool phoneControls_ = false;
  bool desktop_ = true;
  int screenWidth_ = 1600;  // the render target's default size
  int screenHeight_ = 900;
};

}  // namespace engine
