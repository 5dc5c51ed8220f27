// Camera conversions and the visibility pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

using engine::Camera;
using engine::Engine;
using engine::GameObject;
using engine::SpriteData;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

namespace {

// The corners are converted to world space and back, and must return as exactly 0 and 1. The cases
// vary the aspect, size and position; far from the origin, as at x = 1234.5, floats are coarser
// and rounding is most likely to push an edge inside.
TEST(CameraConversion, ViewportEdgesAreExactlyZeroAndOne) {
  struct Case {
    int width, height;
    Vec3 position;
    float size;
  };
  const Case cases[] = {
      {1600, 900, {0, 0, -10}, 5},
      {1600, 900, {3.3f, -1.7f, -10}, 5},
      {1000, 1000, {-12.34f, 56.78f, 0}, 7.5f},
      {900, 1600, {0.1f, 0.2f, -10}, 4},
      {1280, 1024, {1234.5f, -987.6f, -10}, 11.3f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " at " +
                 std::to_string(k.position.x));
    Engine e;
    e.render().SetSize(k.width, k.height);
    GameObject* o = e.CreateObject("camera");
    o->transform().SetPosition(k.position);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = k.size;
    const float aspect = static_cast<float>(k.width) / static_cast<float>(k.height);
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);

    Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0});
    Vec3 hi = cam->ViewportToWorldPoint({1, 1, 0});
    EXPECT_NEAR(hi.y - lo.y, 2 * k.size, 1e-3f);  // the size is half the view height
    EXPECT_NEAR(hi.x - lo.x, 2 * k.size * aspect, 1e-3f);
    EXPECT_NEAR(lo.x + hi.x, 2 * k.position.x, 1e-3f);
    // Game code counts only 0 < v < 1 as on screen: the edges must not land inside.
    Vec3 vlo = cam->WorldToViewportPoint(lo), vhi = cam->WorldToViewportPoint(hi);
    // These four are exact comparisons on purpose: a tolerance would accept 0.0000001, which a
    // test for 0 < v < 1 would take as on screen.
    EXPECT_EQ(vlo.x, 0);
    EXPECT_EQ(vlo.y, 0);
    EXPECT_EQ(vhi.x, 1);
    EXPECT_EQ(vhi.y, 1);
    // The top left corner pairs the low x with the high y, so the exact edge does not depend on
    // both coordinates coming from one corner.
    EXPECT_EQ(cam->WorldToViewportPoint({lo.x, hi.y, 0}).y, 1);
    Vec3 centre = cam->WorldToViewportPoint({k.position.x, k.position.y, 5});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    // Viewport z is the distance in front of the camera, so a point at z = 5 seen from z = -10
    // gives 15.
    EXPECT_FLOAT_EQ(centre.z, 5 - k.position.z);

    Vec3 screenHi = cam->WorldToScreenPoint(hi);
    EXPECT_EQ(screenHi.x, static_cast<float>(k.width));
    EXPECT_EQ(screenHi.y, static_cast<float>(k.height));
    // A quarter across and three quarters up, at 1600 x 900 the pixel (400, 675), must come back
    // as viewport (0.25, 0.75), which ties the screen and viewport conversions together.
    Vec3 w = cam->ScreenToWorldPoint({k.width * 0.25f, k.height * 0.75f, 0});
    Vec3 v = cam->WorldToViewportPoint(w);
    EXPECT_NEAR(v.x, 0.25f, 1e-4f);
    EXPECT_NEAR(v.y, 0.75f, 1e-4f);
  }
}

// ---- visibility -----------------------------------------------------------------------------

std::vector<std::string>* journal = nullptr;

// Writes visibility changes to the shared journal in the order they arrive; the null checks make
// it silent once a test has been torn down.
class VisibilityLog : public engine::Behaviour {
 protected:
  // The engine outlives the journal: a fish seen at the end hides as the engine goes.
  void OnBecameVisible() override {
    if (journal) journal->push_back("visible");
  }
  void OnBecameInvisible() override {
    if (journal) journal->push_back("invisible");
  }
};

class CameraVisibility : public ::testing::Test {
 protected:
  using Log = std::vector<std::string>;
  void SetUp() override {
    journal = &log;
    camera = e.CreateObject("camera")->AddComponent<Camera>();  // sees x in +-8.89, y in +-5
  }
  // Members are destroyed in reverse order, so the log goes before the engine. Clearing the
  // pointer first keeps callbacks during the engine's destruction from writing to a vector that is
  // gone.
  void TearDown() override { journal = nullptr; }
  // At 64 pixels per unit the default sprite is one unit square, centred on its position. The
  // VisibilityLog makes the object a listener, so the pass follows its renderer.
  SpriteRenderer* Fish(Vec3 at, Vec2 pixels = {64, 64}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = e.CreateObject("fish");
    o->transform().SetPosition(at);
    o->AddComponent<VisibilityLog>();
    auto* r = o->AddComponent<SpriteRenderer>();
    auto sprite = std::make_shared<SpriteData>();
    sprite->width = static_cast<int>(pixels.x);
    sprite->height = static_cast<int>(pixels.y);
    sprite->pixelsPerUnit = 64;
    sprite->pivot = pivot;
    r->sprite = sprite;
    return r;
  }
  // Returns what was logged and leaves the log empty, so each check sees just the events since the
  // previous one.
  Log Take() { return std::exchange(log, {}); }

  Engine e;
  Camera* camera = nullptr;
  Log log;
};

TEST_F(CameraVisibility, EnterAndLeaveTheView) {
  SpriteRenderer* r = Fish({20, 0, 0});  // one unit square
  GameObject& fish = r->gameObject();
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{});
  fish.transform().SetPosition({0, 0, 0});
  e.Step(0.02f);
  // The second step with the fish still in view must add nothing: events mark changes, not states.
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"visible"});
  EXPECT_TRUE(r->isVisible());
  fish.transform().SetPosition({9.5f, 0, 0});  // its left side at 9, past the right edge
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"invisible"});
  camera->transform().SetPosition({9.5f, 0, -10});  // the camera follows
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"visible"});

  r->SetEnabled(false);
  // Disabling the renderer reports at once, with no step, whereas enabling it again or disabling
  // the camera shows at the next pass.
  EXPECT_EQ(Take(), Log{"invisible"});
  r->SetEnabled(true);
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"visible"});
  camera->SetEnabled(false);
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"invisible"});
}

TEST_F(CameraVisibility, BoundsFollowPivotFlipScaleAndRotation) {
  struct Case {
    const char* name;
    Vec3 position;
    Vec2 pivot;
    float degrees, scale;
    bool flipY, seen;
  };
  // A 1 x 4 unit sprite; the view's bottom edge is y = -5, its right edge x = 8.89.
  const Case cases[] = {
      {"centred, below", {0, -7.5f, 0}, {0.5f, 0.5f}, 0, 1, false, false},
      {"pivot at its foot, reaching up", {0, -7.5f, 0}, {0.5f, 0}, 0, 1, false, true},
      {"pivot at its head, hanging down", {0, -5.5f, 0}, {0.5f, 1}, 0, 1, false, false},
      {"foot pivot, flipped down", {0, 7.5f, 0}, {0.5f, 0}, 0, 1, true, true},
      {"upright, beside", {10, 0, 0}, {0.5f, 0.5f}, 0, 1, false, false},
      {"lying, reaching in", {10, 0, 0}, {0.5f, 0.5f}, 90, 1, false, true},
      {"scaled up, reaching in", {10, 0, 0}, {0.5f, 0.5f}, 0, 3, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SpriteRenderer* r = Fish(k.position, {64, 256}, k.pivot);
    r->transform().SetRotation(engine::Quat::AroundZ(k.degrees));
    r->transform().SetLocalScale({k.scale, k.scale, 1});
    r->flipY = k.flipY;
    e.Step(0.02f);
    EXPECT_EQ(r->isVisible(), k.seen);
    e.DestroyImmediate(&r->gameObject());
    // Drops the events of this row, including the one a visible fish gives when it is destroyed.
    Take();
  }
}

// The pass follows only renderers whose objects hear of visibility, or that were asked.
class HearsNothing : public engine::Behaviour {};
// Overriding one of the two callbacks is enough to count as a listener.
class HearsLeaving : public engine::Behaviour {
 protected:
  void OnBecameInvisible() override {}
};
class HearsThroughItsBase : public VisibilityLog {};
// It overrides nothing, yet counts as a listener: protected overrides can be examined only from a
// derived class, and a final class allows none. The answer errs towards following the renderer, so
// no event is lost.
class SealedListener final : public engine::Behaviour {};
static_assert(!engine::HearsVisibility<HearsNothing>::value);
static_assert(engine::HearsVisibility<HearsLeaving>::value);
static_assert(engine::HearsVisibility<HearsThroughItsBase>::value);
static_assert(engine::HearsVisibility<SealedListener>::value);  // cannot be looked into

TEST_F(CameraVisibility, ARendererNobodyHearsAnswersFromItsFirstQuestionOn) {
  GameObject* o = e.CreateObject("pickup");
  o->transform().SetPosition({20, 0, 0});
  auto* r = o->AddComponent<SpriteRenderer>();
  e.Step(0.02f);
  o->transform().SetPosition({0, 0, 0});
  e.Step(0.02f);
  // The object moved into view before anyone asked, so the first answer cannot rely on changes
  // recorded earlier. From this question on the pass follows the renderer, and the second answer
  // reflects the later move.
  EXPECT_TRUE(r->isVisible());
  o->transform().SetPosition({20, 0, 0});
  e.Step(0.02f);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(CameraVisibility, AListenerAddedLaterHearsOnlyWhatChangesAfterIt) {
  GameObject* o = e.CreateObject("fish");
  auto* r = o->AddComponent<SpriteRenderer>();  // in view, nobody listening
  e.Step(0.02f);
  o->AddComponent<VisibilityLog>();
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{}) << "it was seen all along";
  EXPECT_TRUE(r->isVisible());
  o->transform().SetPosition({20, 0, 0});
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"invisible"});
  // One enabled after the last pass has not been seen yet, so its first pass is a change.
  GameObject* late = e.CreateObject("late");
  late->AddComponent<SpriteRenderer>();
  late->AddComponent<VisibilityLog>();
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"visible"});
}

// A renderer that goes during the visibility pass is not walked any more in it, one that goes
// and comes back in it still is, and the list keeps the order the renderers were enabled in.
class VisibilityHook : public engine::Behaviour {
 public:
  std::function<void()> onVisible;

 protected:
  // onVisible must be set before the first pass that sees the object, since calling an empty
  // std::function throws.
  void OnBecameVisible() override { onVisible(); }
};

// The pass meets a first, and its hook changes the list ahead of the walk. b is gone before its
// turn and reports nothing; c leaves and rejoins at the end, so the order becomes a, d, c. The
// three events come from a, d and c, and c adds no "invisible" because it had not been seen yet.
TEST_F(CameraVisibility, RenderersGoingAndComingBackDuringThePass) {
  SpriteRenderer* a = Fish({0, 0, 0});
  SpriteRenderer* b = Fish({1, 0, 0});
  SpriteRenderer* c = Fish({2, 0, 0});
  SpriteRenderer* d = Fish({3, 0, 0});
  a->gameObject().AddComponent<VisibilityHook>()->onVisible = [&] {
    b->SetEnabled(false);
    c->SetEnabled(false);
    c->SetEnabled(true);
  };
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Log{"visible", "visible", "visible"}));
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(c->isVisible());
  EXPECT_TRUE(d->isVisible());
  using List = std::vector<SpriteRenderer*>;
  EXPECT_EQ(e.render().renderers(), (List{a, d, c}));
  // b rejoins behind c, and removing a then leaves d, c, b. Only a was visible when it went, hence
  // the single event, and the next pass reports b alone.
  b->SetEnabled(true);
  a->SetEnabled(false);
  EXPECT_EQ(Take(), Log{"invisible"});
  EXPECT_EQ(e.render().renderers(), (List{d, c, b}));
  e.Step(0.02f);
  EXPECT_EQ(Take(), Log{"visible"});
  EXPECT_TRUE(b->isVisible());
}

}  // namespace
