// SDL's input events as the engine's Input (SDL itself is not started).
#include "engine/platform/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::Key;
using engine::SdlInput;
using engine::Touch;
using engine::Vec2;

namespace {

// The keycode stays zero and only the scancode is set, so these events reach a game key only if
// Feed goes by the key's position.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The y here counts down from the top of the window, as SDL's does. A which of 0 is an ordinary
// mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes out of touches.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives x and y as fractions of the window from its top left corner, not as pixels. Device 1
// is a touch screen, as opposed to SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The which field stays 0 here and in PadButton, the same id the removal event carries later.
SDL_Event Axis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

TEST(InputSdl, KeysByPositionWithoutRepeats) {
  Input in;
  SdlInput::Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), in);
  SdlInput::Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), in);
  EXPECT_EQ(in.GetAxis("Vertical"), 1);
  EXPECT_EQ(in.GetAxis("Horizontal"), -1);
  // Ends the frame of the first press, so that GetKeyDown below could be true only if the repeat
  // counted as a new press.
  in.EndFrame();
  SdlInput::Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, true), in);
  EXPECT_FALSE(in.GetKeyDown(Key::W));
  SdlInput::Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W), in);
  SdlInput::Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q), in);  // not a key of the game
  EXPECT_TRUE(in.GetKeyUp(Key::W));
  EXPECT_EQ(in.GetAxis("Vertical"), 0);
}

TEST(InputSdl, MouseFromTheBottomLeftAndNotFromTouches) {
  Input in;
  in.SetScreenSize(1600, 900);
  SdlInput::Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200), in);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  // The y is turned over against the screen height: 900 - 200 = 700.
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 700}));
  in.EndFrame();
  // SDL's mouse copy of a touch, and extra buttons, are not the mouse.
  SdlInput::Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), in);
  SdlInput::Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5), in);
  // Had the touch's copy counted, its button up would have released button 0 and moved the pointer
  // to (5, 895).
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(2));
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 700}));
  // SDL numbers the middle button 2 and the right one 3, while Input has left as 0 and middle as
  // 2, so subtracting one would not do.
  SdlInput::Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5), in);
  EXPECT_TRUE(in.GetMouseButtonDown(2));
}

TEST(InputSdl, FingersBecomeTouchesInPixels) {
  Input in;
  in.SetScreenSize(1600, 900);
  // With any other count the check fails and an empty Touch comes back, so GetTouch is not asked
  // for a touch that is not there.
  auto only = [&]() {
    EXPECT_EQ(in.touchCount(), 1);
    return in.touchCount() == 1 ? in.GetTouch(0) : Touch{};
  };
  // In pixels from the bottom left this is 0.25 * 1600 = 400 and (1 - 0.25) * 900 = 675.
  SdlInput::Feed(Finger(SDL_FINGERDOWN, 9, 0.25f, 0.25f), in);
  SdlInput::Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), in);  // the mouse
  Touch t = only();
  EXPECT_EQ(t.fingerId, 9);
  EXPECT_EQ(t.phase, Touch::Phase::Began);
  EXPECT_EQ(t.position, (Vec2{400, 675}));
  in.EndFrame();
  // A finger with no event since the last EndFrame stays in the list, and its phase goes from
  // Began to Stationary.
  EXPECT_EQ(only().phase, Touch::Phase::Stationary);
  SdlInput::Feed(Finger(SDL_FINGERMOTION, 9, 0.5f, 1), in);
  t = only();
  EXPECT_EQ(t.phase, Touch::Phase::Moved);
  EXPECT_EQ(t.position, (Vec2{800, 0}));
  in.EndFrame();
  SdlInput::Feed(Finger(SDL_FINGERUP, 9, 0.5f, 1), in);
  EXPECT_EQ(only().phase, Touch::Phase::Ended);
  // An ended touch can be read until its frame is over; only this call drops it.
  in.EndFrame();
  EXPECT_EQ(in.touchCount(), 0);

  // A tap within one frame is seen as Began, then as Ended.
  SdlInput::Feed(Finger(SDL_FINGERDOWN, 4, 0, 0), in);
  SdlInput::Feed(Finger(SDL_FINGERMOTION, 4, 0.1f, 0), in);
  SdlInput::Feed(Finger(SDL_FINGERUP, 4, 0.1f, 0), in);
  // The motion moves the new touch to 0.1 * 1600 = 160 but leaves its phase at Began, and the
  // finger's release waits for the next frame so that the press is not lost.
  t = only();
  EXPECT_EQ(t.phase, Touch::Phase::Began);
  EXPECT_EQ(t.position, (Vec2{160, 900}));
  in.EndFrame();
  EXPECT_EQ(only().phase, Touch::Phase::Ended);
  in.EndFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputSdl, PadStickAAndX) {
  Input in;
  // The two ends of SDL's range differ by one, yet both must come out as a full 1.
  SdlInput::Feed(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), in);
  SdlInput::Feed(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), in);  // SDL's y grows downwards
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);
  SdlInput::Feed(Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), in);  // inside the dead zone
  // Half way down gives -16384 / 32767, about -0.5. The value is not stretched from the edge of
  // the dead zone: starting from 3000 it would be about -0.45.
  SdlInput::Feed(Axis(SDL_CONTROLLER_AXIS_LEFTY, 16384), in);
  SdlInput::Feed(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), in);  // not the left stick
  EXPECT_EQ(in.GetAxis("Horizontal"), 0);
  EXPECT_NEAR(in.GetAxis("Vertical"), -0.5f, 1e-4f);

  SdlInput::Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), in);
  // Space is now held twice, by the pad's A and by the keyboard, so letting go of A alone must not
  // release it.
  SdlInput::Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), in);
  SdlInput::Feed(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), in);
  EXPECT_TRUE(in.GetKey(Key::Space));
  // A is held again so that the pad has a share in Space to give up when it is removed.
  SdlInput::Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), in);
  // X is the pad's Return: it answers the panels on which A, the boost, presses nothing.
  SdlInput::Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), in);
  EXPECT_TRUE(in.GetKeyDown(Key::Return));
  EXPECT_TRUE(in.GetKey(Key::Space)) << "X leaves A's Space alone";

  // Controllers come and go without SDL running; a pad that goes releases what it held.
  SDL_Event added{};
  // For an added controller, which is a device index; for a removed one it is the instance id.
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = 0;
  SdlInput::Feed(added, in);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 0;
  SdlInput::Feed(removed, in);
  // The stick was last at about -0.5 and sends no event back to the centre, so the removal itself
  // has to clear it.
  EXPECT_EQ(in.GetAxis("Vertical"), 0);
  EXPECT_FALSE(in.GetKey(Key::Return));
  EXPECT_TRUE(in.GetKey(Key::Space));  // the keyboard still holds it
  // With the pad gone the keyboard is the last holder; a leftover hold from A would keep Space
  // down here.
  SdlInput::Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE), in);
  EXPECT_FALSE(in.GetKey(Key::Space));
}

}  // namespace
