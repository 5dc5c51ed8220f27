// Axes, keys and their edges, and the mapping of SDL events (SDL itself is not started).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::Key;
using engine::Touch;
using engine::Vec2;

namespace {

TEST(InputState, AxesFromKeysAndStick) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec2 stick;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {"nothing", {}, {0, 0}, 0, 0},
      {"right arrow", {Key::Right}, {0, 0}, 1, 0},
      {"A", {Key::A}, {0, 0}, -1, 0},
      {"W and down arrow", {Key::W, Key::Down}, {0, 0}, 0, 0},
      {"S", {Key::S}, {0, 0}, 0, -1},
      {"left and D", {Key::Left, Key::D}, {0, 0}, 0, 0},
      {"stick", {}, {0.4f, -0.6f}, 0.4f, -0.6f},
      {"key outweighs a half stick", {Key::Right}, {-0.5f, 0.3f}, 1, 0.3f},
      {"stick beyond the unit", {}, {1.5f, -2}, 1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Input in;
    for (Key key : k.keys) in.SetKey(key, true);
    in.SetStick(k.stick);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), k.horizontal);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), k.vertical);
    EXPECT_EQ(in.GetAxis("Fire"), 0);
  }
}

TEST(InputState, EdgesLastOneFrame) {
  Input in;
  in.SetKey(Key::Escape, true);
  in.SetMouseButton(0, true);
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  in.EndFrame();
  EXPECT_TRUE(in.GetKey(Key::Escape));
  EXPECT_FALSE(in.GetKeyDown(Key::Escape));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  in.SetKey(Key::Escape, false);
  in.SetMouseButton(0, false);
  EXPECT_TRUE(in.GetKeyUp(Key::Escape));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  in.EndFrame();
  EXPECT_FALSE(in.GetKeyUp(Key::Escape));
  EXPECT_FALSE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(7));
}

TEST(InputState, SpaceIsHeldWhileTheKeyOrThePadHoldsIt) {
  Input in;
  in.SetKey(Key::Space, true);
  in.EndFrame();
  in.SetGamepadA(true);
  EXPECT_FALSE(in.GetKeyDown(Key::Space));  // already held
  in.SetKey(Key::Space, false);
  EXPECT_TRUE(in.GetKey(Key::Space));
  EXPECT_FALSE(in.GetKeyUp(Key::Space));
  in.EndFrame();
  in.SetKey(Key::Space, true);
  in.SetGamepadA(false);
  EXPECT_TRUE(in.GetKey(Key::Space));
  EXPECT_FALSE(in.GetKeyUp(Key::Space));
  in.SetKey(Key::Space, false);
  EXPECT_FALSE(in.GetKey(Key::Space));
  EXPECT_TRUE(in.GetKeyUp(Key::Space));
}

// ---- SDL events ---------------------------------------------------------------------------

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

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
  in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
  in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  EXPECT_EQ(in.GetAxis("Vertical"), 1);
  EXPECT_EQ(in.GetAxis("Horizontal"), -1);
  in.EndFrame();
  in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, true));
  EXPECT_FALSE(in.GetKeyDown(Key::W));
  in.HandleSdlEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
  in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));  // not a key of the game
  EXPECT_TRUE(in.GetKeyUp(Key::W));
  EXPECT_EQ(in.GetAxis("Vertical"), 0);
}

TEST(InputSdl, MouseFromTheBottomLeftAndNotFromTouches) {
  Input in;
  in.SetScreenSize(1600, 900);
  in.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 700}));
  in.EndFrame();
  // SDL's mouse copy of a touch, and extra buttons, are not the mouse.
  in.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
  in.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(2));
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 700}));
  in.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5));
  EXPECT_TRUE(in.GetMouseButtonDown(2));
}

TEST(InputSdl, FingersBecomeTouchesInPixels) {
  Input in;
  in.SetScreenSize(1600, 900);
  auto only = [&]() {
    EXPECT_EQ(in.touchCount(), 1);
    return in.touchCount() == 1 ? in.GetTouch(0) : Touch{};
  };
  in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 9, 0.25f, 0.25f));
  in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // the mouse
  Touch t = only();
  EXPECT_EQ(t.fingerId, 9);
  EXPECT_EQ(t.phase, Touch::Phase::Began);
  EXPECT_EQ(t.position, (Vec2{400, 675}));
  in.EndFrame();
  EXPECT_EQ(only().phase, Touch::Phase::Stationary);
  in.HandleSdlEvent(Finger(SDL_FINGERMOTION, 9, 0.5f, 1));
  t = only();
  EXPECT_EQ(t.phase, Touch::Phase::Moved);
  EXPECT_EQ(t.position, (Vec2{800, 0}));
  in.EndFrame();
  in.HandleSdlEvent(Finger(SDL_FINGERUP, 9, 0.5f, 1));
  EXPECT_EQ(only().phase, Touch::Phase::Ended);
  in.EndFrame();
  EXPECT_EQ(in.touchCount(), 0);

  // A tap within one frame is seen as Began, then as Ended.
  in.HandleSdlEvent(Finger(SDL_FINGERDOWN, 4, 0, 0));
  in.HandleSdlEvent(Finger(SDL_FINGERMOTION, 4, 0.1f, 0));
  in.HandleSdlEvent(Finger(SDL_FINGERUP, 4, 0.1f, 0));
  t = only();
  EXPECT_EQ(t.phase, Touch::Phase::Began);
  EXPECT_EQ(t.position, (Vec2{160, 900}));
  in.EndFrame();
  EXPECT_EQ(only().phase, Touch::Phase::Ended);
  in.EndFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputSdl, PadStickAndA) {
  Input in;
  in.HandleSdlEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  in.HandleSdlEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL's y grows downwards
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);
  in.HandleSdlEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // inside the dead zone
  in.HandleSdlEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, 16384));
  in.HandleSdlEvent(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));  // not the left stick
  EXPECT_EQ(in.GetAxis("Horizontal"), 0);
  EXPECT_NEAR(in.GetAxis("Vertical"), -0.5f, 1e-4f);

  in.HandleSdlEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  in.HandleSdlEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(in.GetKey(Key::Space));
  in.HandleSdlEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));

  // Controllers come and go without SDL running; a pad that goes releases what it held.
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = 0;
  in.HandleSdlEvent(added);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 0;
  in.HandleSdlEvent(removed);
  EXPECT_EQ(in.GetAxis("Vertical"), 0);
  EXPECT_TRUE(in.GetKey(Key::Space));  // the keyboard still holds it
  in.HandleSdlEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
  EXPECT_FALSE(in.GetKey(Key::Space));
}

}  // namespace

namespace {

// A computer player presses from its Update; the press must reach readers that update before
// it as well as after it, for exactly one frame.
class Presser : public engine::Behaviour {
 public:
  bool press = false;

 protected:
  void Update() override {
    if (press) engine().input().SetKey(engine::Key::Space, true);
    press = false;
  }
};

class EdgeReader : public engine::Behaviour {
 public:
  int downs = 0;

 protected:
  void Update() override { downs += engine().input().GetKeyDown(engine::Key::Space); }
};

TEST(InputFedDuringAFrame, ReachesEveryReaderAtTheNextFrame) {
  engine::Engine e;
  auto* before = e.CreateObject("before")->AddComponent<EdgeReader>();
  auto* presser = e.CreateObject("bot")->AddComponent<Presser>();
  auto* after = e.CreateObject("after")->AddComponent<EdgeReader>();
  e.Step(0.02f);
  presser->press = true;
  e.Step(0.02f);
  EXPECT_FALSE(e.input().GetKey(engine::Key::Space)) << "not before the frame ends";
  e.Step(0.02f);
  e.Step(0.02f);
  EXPECT_EQ(before->downs, 1);
  EXPECT_EQ(after->downs, 1);
  EXPECT_TRUE(e.input().GetKey(engine::Key::Space));
}

}  // namespace
