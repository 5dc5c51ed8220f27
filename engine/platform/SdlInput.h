#pragma once
// SDL's input events as the engine's Input: keys (by physical position, so WASD stays WASD on
// other layouts), the mouse (except the mouse events SDL makes up from touches), fingers
// (except those made up from the mouse), typed text, and a game controller's left stick (with
// a dead zone) and A button; a controller that goes releases its stick and A. Positions are
// flipped to Input's bottom-left origin with Input's screen size. Opening and closing the
// controllers themselves is the window's job (Window::PumpEvents).

union SDL_Event;

namespace engine {

class Input;

struct SdlInput {
  // Events that are not input are ignored.
  static void Feed(const SDL_Event& e, Input& in);
};

}  // namespace engine
