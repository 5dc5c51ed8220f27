// Canvas scaling, anchored layout and pointer routing, driven by fake pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Ui.h"

using engine::Button;
using engine::Canvas;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::PointerEvent;
using engine::Rect;
using engine::RectTransform;
using engine::Slider;
using engine::Touch;
using engine::Vec2;

namespace {

using Log = std::vector<std::string>;

// Records every pointer event as "<name>.<event>".
class PointerLog : public engine::Behaviour, public engine::PointerHandler {
 public:
  PointerLog(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  PointerEvent last;
  void OnPointerDown(const PointerEvent& e) override { Put("Down", e); }
  void OnDrag(const PointerEvent& e) override { Put("Drag", e); }
  void OnPointerUp(const PointerEvent& e) override { Put("Up", e); }
  void OnPointerClick(const PointerEvent& e) override { Put("Click", e); }

 private:
  void Put(const char* what, const PointerEvent& e) {
    log_->push_back(name_ + "." + what);
    last = e;
  }
  Log* log_;
  std::string name_;
};

void ExpectRect(const Rect& r, Rect want) {
  EXPECT_FLOAT_EQ(r.x, want.x);
  EXPECT_FLOAT_EQ(r.y, want.y);
  EXPECT_FLOAT_EQ(r.width, want.width);
  EXPECT_FLOAT_EQ(r.height, want.height);
}

class UiFixture : public ::testing::Test {
 protected:
  GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* o = e.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  RectTransform* Layout(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                        Vec2 size) {
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
  }
  // An image centred `centre` canvas units from its anchor (by default the parent's bottom
  // left corner), with a PointerLog unless `handler` is false.
  GameObject* Box(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size,
                  bool handler = true, Vec2 anchor = {0, 0}) {
    GameObject* o = e.CreateObject(name, parent);
    Layout(o, anchor, anchor, {0.5f, 0.5f}, centre, size);
    o->AddComponent<Image>();
    if (handler) o->AddComponent<PointerLog>(&log, name);
    return o;
  }
  std::string HitName(Vec2 screen) {
    RectTransform* r = e.ui().Hit(screen);
    return r ? r->gameObject().name() : "";
  }
  Log Take() { return std::exchange(log, {}); }

  Engine e;  // 1600 x 900: two screen pixels per canvas unit
  Log log;
};

// ---- canvas and layout --------------------------------------------------------------------

using UiCanvas = UiFixture;

TEST_F(UiCanvas, ScaleFitsTheReferenceAndTheRectCoversTheTarget) {
  struct Case {
    int width, height;
    float scale, canvasWidth, canvasHeight;
  };
  const Case cases[] = {
      {1600, 900, 2, 800, 450},       // 16:9
      {800, 450, 1, 800, 450},        // the reference itself
      {1000, 1000, 1.25f, 800, 800},  // square: width decides, more height shows
      {2400, 900, 2, 1200, 450},      // wide: height decides, more width shows
      {1280, 1024, 1.6f, 800, 640},
  };
  GameObject* c = MakeCanvas("canvas", 0);
  GameObject* full = e.CreateObject("full", c);
  RectTransform* stretched = Layout(full, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
    e.render().SetSize(k.width, k.height);
    EXPECT_FLOAT_EQ(c->GetComponent<Canvas>()->scaleFactor(), k.scale);
    ExpectRect(c->GetComponent<Canvas>()->rect(), {0, 0, k.canvasWidth, k.canvasHeight});
    ExpectRect(stretched->ScreenRect(),
               {0, 0, static_cast<float>(k.width), static_cast<float>(k.height)});
  }
}

TEST_F(UiCanvas, AnchoredLayout) {
  // 2400 x 900: the canvas is 1200 x 450 units at two pixels per unit.
  e.render().SetSize(2400, 900);
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect want;  // canvas units
  };
  const Case cases[] = {
      {"stick bottom left",
       {0, 0},
       {0, 0},
       {0.5f, 0.5f},
       {150, 110},
       {200, 200},
       {50, 10, 200, 200}},
      {"stick bottom right",
       {1, 0},
       {1, 0},
       {0.5f, 0.5f},
       {-150, 110},
       {200, 200},
       {950, 10, 200, 200}},
      {"inset stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1180, 410}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1090, 390, 100, 50}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {0, 410, 1200, 40}},
      {"split anchors",
       {0.25f, 0.5f},
       {0.75f, 0.5f},
       {0, 0},
       {5, -20},
       {10, 40},
       {305, 205, 610, 40}},
  };
  GameObject* c = MakeCanvas("canvas", 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RectTransform* r =
        Layout(e.CreateObject(k.name, c), k.anchorMin, k.anchorMax, k.pivot, k.position, k.size);
    ExpectRect(r->CanvasRect(), k.want);
    ExpectRect(r->ScreenRect(), {k.want.x * 2, k.want.y * 2, k.want.width * 2, k.want.height * 2});
  }
}

TEST_F(UiCanvas, ChildrenLayOutInTheirParentAndFollowItsScale) {
  GameObject* c = MakeCanvas("canvas", 0);
  GameObject* panel = e.CreateObject("panel", c);
  Layout(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  // A plain object between the two does not take part in the layout.
  GameObject* group = e.CreateObject("group", panel);
  RectTransform* left =
      Layout(e.CreateObject("left", group), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* dot =
      Layout(e.CreateObject("dot", group), {1, 1}, {1, 1}, {0, 0}, {0, 0}, {20, 10});
  ExpectRect(panel->GetComponent<RectTransform>()->CanvasRect(), {200, 125, 400, 200});
  ExpectRect(left->CanvasRect(), {200, 125, 200, 200});
  ExpectRect(dot->CanvasRect(), {600, 325, 20, 10});

  // Halving the panel around its centre halves everything in it, offsets and sizes alike.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(panel->GetComponent<RectTransform>()->CanvasRect(), {300, 175, 200, 100});
  ExpectRect(left->CanvasRect(), {300, 175, 100, 100});
  ExpectRect(dot->CanvasRect(), {500, 275, 10, 5});

  // An element's own scale works around its own pivot (here its bottom left corner).
  dot->transform().SetLocalScale({2, 2, 1});
  ExpectRect(dot->CanvasRect(), {500, 275, 20, 10});
  ExpectRect(dot->ScreenRect(), {1000, 550, 40, 20});
}

// A turn about the view axis carries the children around the turned element's pivot; each
// rectangle stays unturned, with the angle it is drawn at, and pointers hit it as drawn.
TEST_F(UiCanvas, TurnsCarryChildrenAroundThePivotAndPointersHitWhatIsDrawn) {
  struct Case {
    const char* name;
    float discTurn, discScale, labelTurn;
    Rect want;  // the label, canvas units
    float angle;
  };
  // The disc is 200 x 200 at the canvas centre (400, 225); the label, 40 x 20, sits 80 units
  // above the disc's centre.
  const Case cases[] = {
      {"unturned", 0, 1, 0, {380, 295, 40, 20}, 0},
      {"a quarter turn", 90, 1, 0, {300, 215, 40, 20}, 90},
      {"half a turn", 180, 1, 0, {380, 135, 40, 20}, 180},
      {"halved and turned", 90, 0.5f, 0, {350, 220, 20, 10}, 90},
      {"turns add up", 90, 1, 45, {300, 215, 40, 20}, 135},
      {"clockwise", -45, 1, 0, {436.5685f, 271.5685f, 40, 20}, -45},
  };
  GameObject* c = MakeCanvas("canvas", 0);
  GameObject* disc = Box(c, "disc", {0, 0}, {200, 200}, true, {0.5f, 0.5f});
  GameObject* label = Box(disc, "label", {0, 80}, {40, 20}, true, {0.5f, 0.5f});
  auto* rt = label->GetComponent<RectTransform>();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    disc->transform().SetLocalRotation(engine::Quat::AroundZ(k.discTurn));
    disc->transform().SetLocalScale({k.discScale, k.discScale, 1});
    label->transform().SetLocalRotation(engine::Quat::AroundZ(k.labelTurn));
    float angle = 1234;
    const Rect r = rt->CanvasRect(&angle);
    EXPECT_NEAR(r.x, k.want.x, 1e-3f);
    EXPECT_NEAR(r.y, k.want.y, 1e-3f);
    EXPECT_NEAR(r.width, k.want.width, 1e-3f);
    EXPECT_NEAR(r.height, k.want.height, 1e-3f);
    // -180 and 180 are the same turn.
    EXPECT_NEAR(std::remainder(angle - k.angle, 360.0f), 0, 1e-3f);
    const Rect screen = rt->ScreenRect();
    EXPECT_NEAR(screen.x, k.want.x * 2, 2e-3f);
    EXPECT_NEAR(screen.width, k.want.width * 2, 2e-3f);
  }
  // Nothing turns: exactly 0, so the plain drawing is taken.
  disc->transform().SetLocalRotation(engine::Quat::Identity());
  label->transform().SetLocalRotation(engine::Quat::Identity());
  disc->transform().SetLocalScale({1, 1, 1});
  float angle = 1234;
  rt->CanvasRect(&angle);
  EXPECT_EQ(angle, 0);

  // A quarter turn stands the label on end at (320, 225): 20 wide and 40 tall as drawn.
  disc->transform().SetLocalRotation(engine::Quat::AroundZ(90));
  EXPECT_EQ(HitName({320 * 2, 240 * 2}), "label") << "on the label as drawn";
  EXPECT_EQ(HitName({335 * 2, 225 * 2}), "disc") << "inside the unturned rectangle only";
  EXPECT_TRUE(rt->ContainsScreenPoint({320 * 2, 208 * 2}));
  EXPECT_FALSE(rt->ContainsScreenPoint({320 * 2, 250 * 2}));
}

// ---- pointer routing ----------------------------------------------------------------------

using UiPointer = UiFixture;

TEST_F(UiPointer, TopmostRaycastTargetTakesThePress) {
  // Created first, so drawn first: only its sorting order can put it on top.
  GameObject* overlay = MakeCanvas("overlay", 1);
  GameObject* c = MakeCanvas("canvas", 0);
  GameObject* a = Box(c, "a", {100, 100}, {100, 100});
  GameObject* b = Box(c, "b", {130, 100}, {100, 100});  // overlaps a on x 80..150
  const Vec2 both{240, 200}, onlyA{120, 200}, nothing{700, 700};

  EXPECT_EQ(HitName(both), "b");  // the later sibling draws over the earlier one
  EXPECT_EQ(HitName(onlyA), "a");
  EXPECT_EQ(HitName(nothing), "");

  // Text does not receive or block pointers; an image that is no raycast target neither.
  GameObject* caption = e.CreateObject("caption", c);
  Layout(caption, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  caption->AddComponent<engine::Text>()->text = "over everything";
  Box(c, "glass", {100, 100}, {300, 300}, false)->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(HitName(both), "b");

  // A higher canvas wins wherever it is in the hierarchy.
  Box(overlay, "top", {100, 100}, {100, 100});
  EXPECT_EQ(HitName(both), "top");
  overlay->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HitName(both), "b");

  // A child draws over its parent; a disabled graphic or an inactive object is not there.
  GameObject* icon = Box(b, "icon", {0, 0}, {30, 30}, false, {0.5f, 0.5f});
  EXPECT_EQ(HitName(both), "icon");
  icon->SetActive(false);
  EXPECT_EQ(HitName(both), "b");
  b->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(HitName(both), "a");
  a->SetActive(false);
  EXPECT_EQ(HitName(both), "top");  // the lower canvas, where the upper one has nothing
  a->SetActive(true);
  b->GetComponent<Image>()->SetEnabled(true);
  c->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitName(both), "top");  // nothing of a disabled canvas is hit
}

TEST_F(UiPointer, HitTestsAllocateNothingOnceTheCanvasesAreKnown) {
  // A tap, or a focus checked every frame, tests hits; the canvases' places are kept storage.
  GameObject* back = MakeCanvas("back", 0);
  GameObject* front = MakeCanvas("front", 1);
  Box(back, "a", {100, 100}, {100, 100});
  Box(front, "b", {400, 100}, {100, 100});
  EXPECT_EQ(HitName({240, 200}), "a");
  const std::uint64_t before = engine::AllocationCount();
  bool right = true;
  for (int i = 0; i < 10; ++i) {
    const RectTransform* hit = e.ui().Hit({800, 200});
    right = right && hit && hit->gameObject().name() == "b";
  }
  EXPECT_EQ(engine::AllocationCount() - before, 0u);
  EXPECT_TRUE(right);
}

TEST_F(UiPointer, PressGoesToTheNearestActiveHandler) {
  GameObject* c = MakeCanvas("canvas", 0);
  GameObject* button = Box(c, "button", {100, 100}, {100, 100});
  GameObject* label = Box(button, "label", {0, 0}, {40, 40}, false, {0.5f, 0.5f});
  const Vec2 onLabel{200, 200};

  e.ui().PointerDown(-1, onLabel);  // the label has no handler: its parent takes the press
  e.ui().PointerUp(-1, onLabel);
  EXPECT_EQ(Take(), (Log{"button.Down", "button.Up", "button.Click"}));

  // A disabled handler on the label is passed over; the button's own, once disabled, too.
  label->AddComponent<PointerLog>(&log, "label")->SetEnabled(false);
  e.ui().PointerDown(-1, onLabel);
  e.ui().PointerUp(-1, onLabel);
  EXPECT_EQ(Take(), (Log{"button.Down", "button.Up", "button.Click"}));
  button->GetComponent<PointerLog>()->SetEnabled(false);
  e.ui().PointerDown(-1, onLabel);
  e.ui().PointerUp(-1, onLabel);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(UiPointer, DragAndReleaseFollowThePressAndClickNeedsTheReleaseOverIt) {
  GameObject* c = MakeCanvas("canvas", 0);
  Box(c, "a", {100, 100}, {100, 100});
  Box(c, "b", {300, 100}, {100, 100});
  const Vec2 inA{200, 200}, inB{600, 200}, outside{1000, 800};

  e.ui().PointerDown(-1, inA);
  e.ui().PointerMove(-1, inB);
  e.ui().PointerMove(-1, outside);
  e.ui().PointerUp(-1, inB);
  EXPECT_EQ(Take(), (Log{"a.Down", "a.Drag", "a.Drag", "a.Up"}));

  e.ui().PointerDown(-1, inA);
  e.ui().PointerMove(-1, outside);
  e.ui().PointerUp(-1, inA + Vec2{10, 10});  // back over it
  EXPECT_EQ(Take(), (Log{"a.Down", "a.Drag", "a.Up", "a.Click"}));
  auto* a = e.Find("a")->GetComponent<PointerLog>();
  EXPECT_EQ(a->last.pointerId, -1);
  EXPECT_EQ(a->last.pressPosition, inA);
  EXPECT_EQ(a->last.position, (inA + Vec2{10, 10}));

  // Fingers are pressed and released on their own.
  e.ui().PointerDown(3, inA);
  e.ui().PointerDown(4, inB);
  e.ui().PointerUp(4, inB);
  e.ui().PointerMove(3, outside);
  e.ui().PointerUp(3, outside);
  EXPECT_EQ(Take(), (Log{"a.Down", "b.Down", "b.Up", "b.Click", "a.Drag", "a.Up"}));

  // A pointer pressed again without a release ends its first press, without a click.
  e.ui().PointerDown(3, inA);
  e.ui().PointerDown(3, inB);
  e.ui().PointerUp(3, inB);
  EXPECT_EQ(Take(), (Log{"a.Down", "a.Up", "b.Down", "b.Up", "b.Click"}));
}

TEST_F(UiPointer, HandlerGoneMidPressGetsNothingMore) {
  struct Case {
    const char* name;
    void (*interrupt)(Engine&, GameObject*);
  };
  const Case cases[] = {
      {"deactivated", [](Engine&, GameObject* o) { o->SetActive(false); }},
      {"handler disabled",
       [](Engine&, GameObject* o) { o->GetComponent<PointerLog>()->SetEnabled(false); }},
      {"parent deactivated", [](Engine&, GameObject* o) { o->parent()->SetActive(false); }},
      {"destroyed", [](Engine& en, GameObject* o) { en.DestroyImmediate(o); }},
      {"deactivated for a frame",
       [](Engine& en, GameObject* o) {
         o->SetActive(false);
         en.Step(0.02f);
         o->SetActive(true);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* c = MakeCanvas("canvas", 0);
    GameObject* panel = e.CreateObject("panel", c);
    GameObject* a = Box(panel, "a", {100, 100}, {100, 100});
    const Vec2 inA{200, 200};
    e.ui().PointerDown(7, inA);
    k.interrupt(e, a);
    e.ui().PointerMove(7, inA + Vec2{1, 0});
    e.ui().PointerUp(7, inA);
    EXPECT_EQ(Take(), Log{"a.Down"});
    e.DestroyImmediate(c);
  }
}

TEST_F(UiPointer, ProcessReadsTheMouseAndTouches) {
  GameObject* c = MakeCanvas("canvas", 0);
  auto* a = Box(c, "a", {100, 100}, {100, 100})->GetComponent<PointerLog>();
  const Vec2 inA{200, 200}, outside{1000, 800};
  engine::Input& in = e.input();

  in.SetMousePosition(inA);
  in.SetMouseButton(0, true);
  e.Step(0.02f);
  EXPECT_EQ(a->last.pointerId, -1);
  e.Step(0.02f);  // held still: nothing
  in.SetMousePosition(outside);
  e.Step(0.02f);
  in.SetMouseButton(0, false);
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Log{"a.Down", "a.Drag", "a.Up"}));

  // Pressed and released between two frames: still a click. Other buttons are not pointers.
  in.SetMousePosition(inA);
  in.SetMouseButton(0, true);
  in.SetMouseButton(0, false);
  in.SetMouseButton(1, true);
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Log{"a.Down", "a.Up", "a.Click"}));
  // Released and pressed again between two frames: the old press ends before the new one.
  in.SetMouseButton(0, true);
  e.Step(0.02f);
  in.SetMouseButton(0, false);
  in.SetMouseButton(0, true);
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Log{"a.Down", "a.Up", "a.Click", "a.Down"}));
  in.SetMouseButton(0, false);
  e.Step(0.02f);
  Take();

  in.SetTouches({{5, inA, Touch::Phase::Began}});
  e.Step(0.02f);
  EXPECT_EQ(a->last.pointerId, 5);
  e.Step(0.02f);  // Stationary
  in.SetTouches({{5, inA + Vec2{4, 0}, Touch::Phase::Moved}});
  e.Step(0.02f);
  in.SetTouches({{5, inA + Vec2{4, 0}, Touch::Phase::Ended}});
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Log{"a.Down", "a.Drag", "a.Up", "a.Click"}));
}

// ---- widgets ------------------------------------------------------------------------------

using UiWidgets = UiFixture;

TEST_F(UiWidgets, ButtonEventsHonourInteractable) {
  GameObject* c = MakeCanvas("canvas", 0);
  GameObject* o = Box(c, "button", {100, 100}, {100, 100}, false);
  auto* button = o->AddComponent<Button>();
  int presses = 0, releases = 0, clicks = 0;
  button->onPress.Add([&] { ++presses; });
  button->onRelease.Add([&] { ++releases; });
  button->onClick.Add([&] { ++clicks; });
  for (bool interactable : {true, false}) {
    SCOPED_TRACE(interactable);
    presses = releases = clicks = 0;
    button->interactable = interactable;
    e.ui().PointerDown(-1, {200, 200});
    e.ui().PointerUp(-1, {200, 200});
    const int want = interactable ? 1 : 0;
    EXPECT_EQ(presses, want);
    EXPECT_EQ(releases, want);
    EXPECT_EQ(clicks, want);
  }
}

TEST_F(UiWidgets, SliderKeepsItsRangeAndReportsChanges) {
  auto* s = e.CreateObject("slider")->AddComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  std::vector<float> seen;
  s->onValueChanged.Add([&](float v) { seen.push_back(v); });
  for (float v : {4.0f, 4.0f, 12.0f, 10.0f, -3.0f}) s->SetValue(v);
  EXPECT_EQ(seen, (std::vector<float>{4, 10, 0}));
  EXPECT_EQ(s->value(), 0);
}

}  // namespace
