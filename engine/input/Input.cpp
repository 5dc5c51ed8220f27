/*
 * Gathers keyboard, mouse, pad and touch events into the state a frame reads, with down and up
 * edges that last until the frame ends. Setters that go through Feed act at once between frames
 * and are queued during one; BeginFrame applies that queue in feeding order, and EndFrame wipes
 * the edges and moves touches on to their next phase. The finger functions write the touch list
 * directly, parking a lift in liftedOnBegan_ while its touch still reads Began. Capture and
 * Replace copy the state out and in between those two calls.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Input::GetAxis(std::string_view name) const {
  float keysValue = 0, stickValue = 0;
  if (name == "Horizontal") {
    keysValue = (GetKey(Key::Right) || GetKey(Key::D) ? 1.0f : 0.0f) -
                (GetKey(Key::Left) || GetKey(Key::A) ? 1.0f : 0.0f);
    stickValue = stick_.x;
  } else if (name == "Vertical") {
    keysValue = (GetKey(Key::Up) || GetKey(Key::W) ? 1.0f : 0.0f) -
                (GetKey(Key::Down) || GetKey(Key::S) ? 1.0f : 0.0f);
    stickValue = stick_.y;
  } else {
    return 0;
  }
  // The stronger source wins and a tie goes to the keys: Left held with the stick at 0.4 gives -1,
  // while Left and Right together cancel to 0 and leave the stick's 0.4.
  float v = std::fabs(stickValue) > std::fabs(keysValue) ? stickValue : keysValue;
  return Clamp(v, -1.0f, 1.0f);
}

bool Input::GetMouseButton(int b) const {
  return b >= 0 && b < 3 && mouse_buttons_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) const {
  return b >= 0 && b < 3 && mouseDown_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
  return b >= 0 && b < 3 && mouseUp_[static_cast<std::size_t>(b)];
}

void Input::SetKey(Key k, bool down) {
  Feed([this, k, down] {
    keyboard_[Index(k)] = down;
    Refresh(k);
  });
}

void Input::SetGamepadA(bool down) {
  Feed([this, down] {
    padA_ = down;
    Refresh(Key::Space);
  });
}

void Input::SetGamepadX(bool down) {
  Feed([this, down] {
    padX_ = down;
    Refresh(Key::Return);
  });
}

void Input::SetMousePosition(Vec2 p) {
  Feed([this, p] { mouse_ = p; });
}

void Input::SetTouches(std::vector<Touch> touches) {
  Feed([this, t = std::move(touches)]() mutable {
    touches_ = std::move(t);
    // Parked lifts belong to the old list; kept, they would end a new touch with the same id at
    // EndFrame.
    liftedOnBegan_.clear();
  });
}

void Input::SetStick(Vec2 v) {
  Feed([this, v] { stick_ = v; });
}

void Input::BeginFrame() {
  // applying_ is empty here, so the swap leaves pending_ empty and keeps the storage of both.
  applying_.swap(pending_);
  for (auto& apply : applying_) apply();
  applying_.clear();
  inFrame_ = true;
}

void Input::Refresh(Key k) {
  auto i = Index(k);
  bool down = keyboard_[i] || (k == Key::Space && padA_) || (k == Key::Return && padX_);
  // No edge without a change: with Space and the pad's A both held, releasing one leaves `down`
  // true, and only the second release sets keysUp_. A press and release fed between two frames
  // leaves both edges set and the key up.
  if (keys_[i] == down) return;
  keys_[i] = down;
  (down ? keysDown_ : keysUp_)[i] = true;
}

void Input::SetMouseButton(int b, bool down) {
  if (b < 0 || b >= 3) return;
  Feed([this, b, down] {
    auto i = static_cast<std::size_t>(b);
    if (mouse_buttons_[i] == down) return;
    mouse_buttons_[i] = down;
    (down ? mouseDown_ : mouseUp_)[i] = true;
  });
}

void Input::AddTypedText(std::string utf8) {
  Feed([this, text = std::move(utf8)] { typed_ += text; });
}

void Input::EndFrame() {
  inFrame_ = false;
  typed_.clear();
  keysDown_.fill(false);
  keysTaken_.fill(false);
  keysUp_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  // Ended touches go before the loop below marks new ones, so each of those is still there for the
  // next frame to read.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
  for (auto& t : touches_) {
    if (std::find(liftedOnBegan_.begin(), liftedOnBegan_.end(), t.fingerId) != liftedOnBegan_.end())
      t.phase = Touch::Phase::Ended;
    else if (t.phase == Touch::Phase::Began || t.phase == Touch::Phase::Moved)
      t.phase = Touch::Phase::Stationary;
  }
  liftedOnBegan_.clear();
}

void Input::Capture(InputState& s) const {
  s.keys = s.keysDown = s.keysUp = 0;
  s.buttons = s.buttonsDown = s.buttonsUp = 0;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    // Widened before the shift; the highest key index is 13, so the mask fits. Space, index 8,
    // becomes 256.
    s.keys |= static_cast<std::uint32_t>(keys_[k]) << k;
    s.keysDown |= static_cast<std::uint32_t>(keysDown_[k]) << k;
    s.keysUp |= static_cast<std::uint32_t>(keysUp_[k]) << k;
  }
  for (std::size_t b = 0; b < mouse_buttons_.size(); ++b) {
    s.buttons |= static_cast<std::uint8_t>(mouse_buttons_[b] << b);
    s.buttonsDown |= static_cast<std::uint8_t>(mouseDown_[b] << b);
    s.buttonsUp |= static_cast<std::uint8_t>(mouseUp_[b] << b);
  }
  s.mouse = mouse_;
  s.stick = stick_;
  s.touches = touches_;
  s.typed = typed_;
  s.screenWidth = screenWidth_;
  s.screenHeight = screenHeight_;
  s.phoneControls = phoneControls_;
  s.desktop = desktop_;
}

void Input::Replace(const InputState& s) {
  // keyboard_, padA_ and padX_ keep what was fed, so a later Refresh compares that with the keys_
  // set here.
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    keys_[k] = (s.keys >> k) & 1u;
    keysDown_[k] = (s.keysDown >> k) & 1u;
    keysUp_[k] = (s.keysUp >> k) & 1u;
    keysTaken_[k] = false;
  }
  for (std::size_t b = 0; b < mouse_buttons_.size(); ++b) {
    mouse_buttons_[b] = (s.buttons >> b) & 1u;
    mouseDown_[b] = (s.buttonsDown >> b) & 1u;
    mouseUp_[b] = (s.buttonsUp >> b) & 1u;
  }
  mouse_ = s.mouse;
  stick_ = s.stick;
  touches_ = s.touches;
  liftedOnBegan_.clear();
  typed_ = s.typed;
  screenWidth_ = s.screenWidth;
  screenHeight_ = s.screenHeight;
  phoneControls_ = s.phoneControls;
  desktop_ = s.desktop;
}

void Input::FingerDown(int id, Vec2 p) {
  // Down again before EndFrame cancels the parked lift, and the touch carries on as Began.
  std::erase(liftedOnBegan_, id);
  for (auto& t : touches_) {
    if (t.fingerId != id) continue;
    // A reused id whose last touch is still being reported: the new touch replaces it.
    t.position = p;
    if (t.phase == Touch::Phase::Ended) t.phase = Touch::Phase::Began;
    return;
  }
  touches_.push_back({id, p, Touch::Phase::Began});
}

void Input::FingerMotion(int id, Vec2 p) {
  if (std::find(liftedOnBegan_.begin(), liftedOnBegan_.end(), id) != liftedOnBegan_.end()) return;
  for (auto& t : touches_) {
    if (t.fingerId != id || t.phase == Touch::Phase::Ended) continue;
    t.position = p;
    // Began outlasts motion, so a finger that lands and slides before the frame still shows its
    // start, at the newest position.
    if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
    return;
  }
}

void Input::FingerUp(int id, Vec2 p) {
  for (auto& t : touches_) {
    if (t.fingerId != id || t.phase == Touch::Phase::Ended) continue;
    t.position = p;
    if (t.phase == Touch::Phase::Began) {
      // A repeated lift is parked only once.
      if (std::find(liftedOnBegan_.begin(), liftedOnBegan_.end(), id) == liftedOnBegan_.end())
        liftedOnBegan_.push_back(id);
    } else {
      t.phase = Touch::Phase::Ended;
    }
    return;
  }
}

}  // namespace engine
