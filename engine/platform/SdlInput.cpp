/*
 * Turns one SDL event at a time into calls on Input and keeps no state of its own. Feed picks a
 * case by event type, translates SDL's key, button and axis codes and its top-left positions, then
 * hands the result over. Window::PumpEvents calls it after bringing the screen size up to date and
 * scaling mouse positions; the flips below rely on both.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/input/Input.h"

namespace engine {

void SdlInput::Feed(const SDL_Event& e, Input& in) {
  // Returns false for a key the engine does not know and then leaves `out` unset, so the result
  // must be tested before `out` is read.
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
  // With a screen 720 high, SDL's y of 0 at the top becomes 720, and 700 becomes 20.
  auto flipped = [&in](float x, float y) {
    return Vec2{x, static_cast<float>(in.screenHeight()) - y};
  };
  // SDL gives finger positions as fractions of the window, so they are scaled as well as flipped:
  // (0.5, 0.25) on 1280 x 720 becomes (640, 540).
  auto fingerAt = [&in](float fx, float fy) {
    return Vec2{fx * static_cast<float>(in.screenWidth()),
                (1 - fy) * static_cast<float>(in.screenHeight())};
  };
  Key k;
  switch (e.type) {
    case SDL_TEXTINPUT:
      in.AddTypedText(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Repeats of a held key are dropped, so holding it counts as one press. The && also keeps
      // `k` from being read when keyOf did not set it.
      if (!e.key.repeat && keyOf(e.key.keysym.scancode, k)) in.SetKey(k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      // Touches arrive as finger events; SDL's copies of them as mouse events would press twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.SetMousePosition(flipped(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      if (b < 0) break;
      // The position goes in before the button, so a press counts where it happened even if no
      // motion event came first.
      in.SetMousePosition(flipped(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      in.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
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
        in.FingerDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        in.FingerMotion(id, p);
      else
        in.FingerUp(id, p);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's axis runs from -32768 to 32767, so the lowest value falls just below -1 and the
      // clamps below bring it back. The dead zone turns readings up to 4915 either way into 0.
      float v = e.caxis.value / 32767.0f;
      if (std::fabs(v) < 0.15f) v = 0;  // stick dead zone
      // Each event carries one axis, so the other one is kept from the current stick.
      Vec2 stick = in.stick();
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick.x = Clamp(v, -1.0f, 1.0f);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick.y = Clamp(-v, -1.0f, 1.0f);
      else
        break;
      // SDL's y axis grows downwards, hence the minus sign above: pushing the stick up gives a
      // positive y. Other axes have already left the case.
      in.SetStick(stick);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
        in.SetGamepadA(e.type == SDL_CONTROLLERBUTTONDOWN);
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_X)
        in.SetGamepadX(e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad pulled out while held must not hold on.
      in.SetStick({});
      in.SetGamepadA(false);
      in.SetGamepadX(false);
      break;
    default:
      break;
  }
}

}  // namespace engine
