// Axes, keys and their edges, and input fed during a frame.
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

// These tests check how raw key, stick, pad and mouse states become axes, held states and
// one-frame edges. Those on a bare input object see a change at once and call EndFrame themselves
// to expire the edges. The last one runs a whole engine, where a press made inside an Update has
// to wait for the next frame, so that update order cannot decide who sees it.
TEST(InputState, AxesFromKeysAndStick) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec2 stick;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0. A key and the stick are not added: right (1) with stick -0.5 gives
  // 1, not 0.5, while the untouched vertical axis still takes the stick's 0.3. A stick at (1.5,
  // -2) is clamped to (1, -1).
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
    // An axis name that is not known reads 0 and does not fail.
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
  // A button that was never pressed reads as up.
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
  // The key goes down before the pad lets go, so Space has a holder throughout and no release edge
  // may appear. The edge comes when the last holder lets go.
  in.SetKey(Key::Space, true);
  in.SetGamepadA(false);
  EXPECT_TRUE(in.GetKey(Key::Space));
  EXPECT_FALSE(in.GetKeyUp(Key::Space));
  in.SetKey(Key::Space, false);
  EXPECT_FALSE(in.GetKey(Key::Space));
  EXPECT_TRUE(in.GetKeyUp(Key::Space));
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
    // One press per request. Space is never released, which is why it is still held at the end of
    // the test.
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
  // Step has already returned, yet the press is still pending. The third step delivers it to both
  // readers, and the fourth would raise their counts to 2 if the edge lasted longer than one
  // frame.
  EXPECT_FALSE(e.input().GetKey(engine::Key::Space)) << "not before the frame ends";
  e.Step(0.02f);
  e.Step(0.02f);
  EXPECT_EQ(before->downs, 1);
  EXPECT_EQ(after->downs, 1);
  EXPECT_TRUE(e.input().GetKey(engine::Key::Space));
}

}  // namespace
