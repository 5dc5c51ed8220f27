#include "engine/input/Input.h"

#include <SDL.h>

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
  auto i = Index(k);
  if (keys_[i] == down) return;
  keys_[i] = down;
  (down ? keysDown_ : keysUp_)[i] = true;
}

void Input::SetGamepadA(bool down) {
  // The pad's A button acts as Space.
  padA_ = down;
  SetKey(Key::Space, down);
}

void Input::SetMouseButton(int b, bool down) {
  if (b < 0 || b >= 3) return;
  auto i = static_cast<std::size_t>(b);
  if (mouse_buttons_[i] == down) return;
  mouse_buttons_[i] = down;
  (down ? mouseDown_ : mouseUp_)[i] = true;
}

void Input::EndFrame() {
  keysDown_.fill(false);
  keysUp_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  for (auto& t : touches_)
    if (t.phase == Touch::Phase::Began || t.phase == Touch::Phase::Moved)
      t.phase = Touch::Phase::Stationary;
  std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
}

void Input::HandleSdlEvent(const SDL_Event& e) {
  auto keyOf = [](SDL_Keycode k, Key& out) {
    switch (k) {
      case SDLK_LEFT: out = Key::Left; return true;
      case SDLK_RIGHT: out = Key::Right; return true;
      case SDLK_UP: out = Key::Up; return true;
      case SDLK_DOWN: out = Key::Down; return true;
      case SDLK_a: out = Key::A; return true;
      case SDLK_d: out = Key::D; return true;
      case SDLK_w: out = Key::W; return true;
      case SDLK_s: out = Key::S; return true;
      case SDLK_SPACE: out = Key::Space; return true;
      case SDLK_ESCAPE: out = Key::Escape; return true;
      case SDLK_RETURN: out = Key::Return; return true;
      default: return false;
    }
  };
  Key k;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat && keyOf(e.key.keysym.sym, k)) SetKey(k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      SetMousePosition({static_cast<float>(e.motion.x),
                        static_cast<float>(screenHeight_ - e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      SetMousePosition({static_cast<float>(e.button.x),
                        static_cast<float>(screenHeight_ - e.button.y)});
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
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
    default:
      break;
  }
}

}  // namespace engine
