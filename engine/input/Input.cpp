#include "engine/input/Input.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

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

void Input::SetMousePosition(Vec2 p) {
  Feed([this, p] { mouse_ = p; });
}

void Input::SetTouches(std::vector<Touch> touches) {
  Feed([this, t = std::move(touches)]() mutable {
    touches_ = std::move(t);
    liftedOnBegan_.clear();
  });
}

void Input::SetStick(Vec2 v) {
  Feed([this, v] { stick_ = v; });
}

void Input::BeginFrame() {
  applying_.swap(pending_);
  for (auto& apply : applying_) apply();
  applying_.clear();
  inFrame_ = true;
}

void Input::Refresh(Key k) {
  auto i = Index(k);
  bool down = keyboard_[i] || (k == Key::Space && padA_);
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
  std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
  for (auto& t : touches_) {
    if (std::find(liftedOnBegan_.begin(), liftedOnBegan_.end(), t.fingerId) != liftedOnBegan_.end())
      t.phase = Touch::Phase::Ended;
    else if (t.phase == Touch::Phase::Began || t.phase == Touch::Phase::Moved)
      t.phase = Touch::Phase::Stationary;
  }
  liftedOnBegan_.clear();
}

void Input::FingerDown(int id, Vec2 p) {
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
    if (t.phase != Touch::Phase::Began) t.phase = Touch::Phase::Moved;
    return;
  }
}

void Input::FingerUp(int id, Vec2 p) {
  for (auto& t : touches_) {
    if (t.fingerId != id || t.phase == Touch::Phase::Ended) continue;
    t.position = p;
    if (t.phase == Touch::Phase::Began) {
      if (std::find(liftedOnBegan_.begin(), liftedOnBegan_.end(), id) == liftedOnBegan_.end())
        liftedOnBegan_.push_back(id);
    } else {
      t.phase = Touch::Phase::Ended;
    }
    return;
  }
}

void Input::HandleSdlEvent(const SDL_Event& e) {
  auto keyOf = [](SDL_Scancode k, Key& out) {
    switch (k) {
      case SDL_SCANCODE_LEFT:
        out = Key::Left;
        return true;
      case SDL_SCANCODE_RIGHT:
        out = Key::Right;
        return true;
      case SDL_SCANCODE_UP:
        out = Key::Up;
        return true;
      case SDL_SCANCODE_DOWN:
        out = Key::Down;
        return true;
      case SDL_SCANCODE_A:
        out = Key::A;
        return true;
      case SDL_SCANCODE_D:
        out = Key::D;
        return true;
      case SDL_SCANCODE_W:
        out = Key::W;
        return true;
      case SDL_SCANCODE_S:
        out = Key::S;
        return true;
      case SDL_SCANCODE_SPACE:
        out = Key::Space;
        return true;
      case SDL_SCANCODE_ESCAPE:
        out = Key::Escape;
        return true;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        out = Key::Return;
        return true;
      case SDL_SCANCODE_BACKSPACE:
        out = Key::Backspace;
        return true;
      case SDL_SCANCODE_TAB:
        out = Key::Tab;
        return true;
      case SDL_SCANCODE_LSHIFT:
      case SDL_SCANCODE_RSHIFT:
        out = Key::Shift;
        return true;
      default:
        return false;
    }
  };
  auto flipped = [this](float x, float y) {
    return Vec2{x, static_cast<float>(screenHeight_) - y};
  };
  auto fingerAt = [this](float fx, float fy) {
    return Vec2{fx * static_cast<float>(screenWidth_),
                (1 - fy) * static_cast<float>(screenHeight_)};
  };
  Key k;
  switch (e.type) {
    case SDL_TEXTINPUT:
      AddTypedText(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat && keyOf(e.key.keysym.scancode, k)) SetKey(k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      // Touches arrive as finger events; SDL's copies of them as mouse events would press twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      SetMousePosition(flipped(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      if (b < 0) break;
      SetMousePosition(flipped(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The mouse is read as the mouse; SDL's copies of it as fingers would press twice.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int id = static_cast<int>(e.tfinger.fingerId);
      Vec2 p = fingerAt(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN)
        FingerDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        FingerMotion(id, p);
      else
        FingerUp(id, p);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      float v = e.caxis.value / 32767.0f;
      if (std::fabs(v) < 0.15f) v = 0;  // stick dead zone
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = Clamp(v, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = Clamp(-v, -1.0f, 1.0f);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
        SetGamepadA(e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index here; SDL keeps the controller open until it is removed.
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && !SDL_GameControllerOpen(e.cdevice.which))
        spdlog::warn("game controller {} could not be opened: {}", e.cdevice.which, SDL_GetError());
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // `which` is an instance id here. A pad pulled out while held must not hold on.
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which))
          SDL_GameControllerClose(c);
      stick_ = {};
      SetGamepadA(false);
      break;
    default:
      break;
  }
}

}  // namespace engine
