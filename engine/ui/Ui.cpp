// Canvas scaling, anchored layout and the widgets' own rules. Pointer routing is in UiInput.cpp.
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {

constexpr Vec2 kDefaultReference{800, 450};

float ScaleFor(Engine& e, Vec2 reference) {
  auto& render = e.render();
  if (reference.x <= 0 || reference.y <= 0) return 1;
  float s = std::min(static_cast<float>(render.width()) / reference.x,
                     static_cast<float>(render.height()) / reference.y);
  return s > 0 ? s : 1;
}

// The canvas whose rectangle and scale an object's layout starts from: the outermost one above
// it (itself included), or nullptr outside any canvas.
const Canvas* OutermostCanvas(const GameObject& o) {
  const Canvas* found = nullptr;
  for (const GameObject* g = &o; g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

float ScaleOf(const GameObject& o) {
  const Canvas* c = OutermostCanvas(o);
  return c ? c->scaleFactor() : ScaleFor(o.engine(), kDefaultReference);
}

Rect FullRect(const GameObject& o) {
  const Canvas* c = OutermostCanvas(o);
  if (c) return c->rect();
  auto& render = o.engine().render();
  float s = ScaleFor(o.engine(), kDefaultReference);
  return {0, 0, static_cast<float>(render.width()) / s, static_cast<float>(render.height()) / s};
}

// The turn of an element about the view axis, degrees counter-clockwise: the z part of its
// local rotation (any tilt about x or y is ignored). Exactly 0 for an unturned element.
float TurnOf(const GameObject& o) {
  const Quat q = o.transform().localRotation();
  if (q.z == 0) return 0;
  return 2 * std::atan2(q.z, q.w) * kRad2Deg;
}

// An element's rectangle in the layout space of its parent, and the map from that space to
// canvas units. Children lay out inside `rect` and map through the same space scaled (and
// turned) around this element's pivot.
//
// While nothing on the way up turns, the map is canvas = offset + scale * local per axis. Once
// something turns it is a general linear map plus an offset, canvas = m * local + offset, with
// `scale` holding m's diagonal and `skew` its other two entries (m01, m10).
struct Frame {
  Rect rect;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Vec2 skew{0, 0};
  bool turned = false;

  Vec2 Map(Vec2 v) const {
    return {offset.x + scale.x * v.x + skew.x * v.y, offset.y + skew.y * v.x + scale.y * v.y};
  }
  // This frame's map followed, in local space, by a scale `s` then a turn of `degrees` about
  // the local point `at`: local -> at + R S (local - at).
  Frame Around(Vec2 at, Vec2 s, float degrees) const {
    Frame f = *this;
    if (!turned && degrees == 0) {
      f.offset = {offset.x + scale.x * at.x * (1 - s.x), offset.y + scale.y * at.y * (1 - s.y)};
      f.scale = {scale.x * s.x, scale.y * s.y};
      return f;
    }
    const float rad = degrees * kDeg2Rad, c = std::cos(rad), sn = std::sin(rad);
    // R S, then m (R S).
    const float r00 = c * s.x, r01 = -sn * s.y, r10 = sn * s.x, r11 = c * s.y;
    f.scale = {scale.x * r00 + skew.x * r10, skew.y * r01 + scale.y * r11};
    f.skew = {scale.x * r01 + skew.x * r11, skew.y * r00 + scale.y * r10};
    f.turned = true;
    // The point `at` keeps its place.
    const Vec2 before = Map(at), after = f.Map(at);
    f.offset = {offset.x + before.x - after.x, offset.y + before.y - after.y};
    return f;
  }
};

Frame FrameOf(const GameObject& o);

Frame ParentFrame(const GameObject& o) {
  for (const GameObject* g = o.parent(); g; g = g->parent()) {
    if (g->GetComponent<Canvas>() && OutermostCanvas(*g) == g->GetComponent<Canvas>())
      return {FullRect(o)};
    if (g->GetComponent<RectTransform>()) {
      Frame f = FrameOf(*g);
      // The parent's children live in its scaled and turned space.
      const RectTransform* rt = g->GetComponent<RectTransform>();
      Vec2 pivotPos{f.rect.x + f.rect.width * rt->pivot.x, f.rect.y + f.rect.height * rt->pivot.y};
      Vec3 s = g->transform().localScale();
      Frame inner = f.Around(pivotPos, {s.x, s.y}, TurnOf(*g));
      inner.rect = f.rect;
      return inner;
    }
  }
  return {FullRect(o)};
}

Frame FrameOf(const GameObject& o) {
  const Canvas* own = o.GetComponent<Canvas>();
  if (own && OutermostCanvas(o) == own) return {own->rect()};
  Frame parent = ParentFrame(o);
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return parent;
  const Rect& p = parent.rect;
  Vec2 size{p.width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x,
            p.height * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y};
  // Unclamped lerp: pivots and anchors outside [0, 1] are legal.
  auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
  Vec2 pivotPos{
      p.x + p.width * mix(rt->anchorMin.x, rt->anchorMax.x, rt->pivot.x) + rt->anchoredPosition.x,
      p.y + p.height * mix(rt->anchorMin.y, rt->anchorMax.y, rt->pivot.y) + rt->anchoredPosition.y};
  parent.rect = {pivotPos.x - size.x * rt->pivot.x, pivotPos.y - size.y * rt->pivot.y, size.x,
                 size.y};
  return parent;
}

// Maps a frame's rectangle to canvas units, scaled around `pivot` by `s` and turned about it by
// `degrees`. The result is the unturned rectangle; `angle` (if given) receives the turn it is
// drawn with, degrees counter-clockwise about the pivot.
Rect ToCanvas(const Frame& f, Vec2 pivot, Vec2 s, float degrees, float* angle) {
  Vec2 pivotPos{f.rect.x + f.rect.width * pivot.x, f.rect.y + f.rect.height * pivot.y};
  if (!f.turned && degrees == 0) {
    if (angle) *angle = 0;
    auto map = [&](float v, float pv, float sv, float off, float sc) {
      return off + sc * (pv + sv * (v - pv));
    };
    float x0 = map(f.rect.x, pivotPos.x, s.x, f.offset.x, f.scale.x);
    float x1 = map(f.rect.x + f.rect.width, pivotPos.x, s.x, f.offset.x, f.scale.x);
    float y0 = map(f.rect.y, pivotPos.y, s.y, f.offset.y, f.scale.y);
    float y1 = map(f.rect.y + f.rect.height, pivotPos.y, s.y, f.offset.y, f.scale.y);
    // A negative scale mirrors; the rectangle keeps a positive size.
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
  }
  // The element's own axes on the canvas; their lengths scale its sides (a skew from uneven
  // scales under a turn is not drawn, and a mirrored element draws unmirrored).
  const Frame own = f.Around(pivotPos, s, degrees);
  const Vec2 at = f.Map(pivotPos);
  const float w = std::hypot(own.scale.x, own.skew.y) * f.rect.width;
  const float h = std::hypot(own.skew.x, own.scale.y) * f.rect.height;
  if (angle) *angle = std::atan2(own.skew.y, own.scale.x) * kRad2Deg;
  return {at.x - w * pivot.x, at.y - h * pivot.y, w, h};
}

}  // namespace

// ---- Canvas ---------------------------------------------------------------------------

float Canvas::scaleFactor() const {
  return ScaleFor(engine(), referenceResolution);
}

Rect Canvas::rect() const {
  auto& render = engine().render();
  float s = scaleFactor();
  return {0, 0, static_cast<float>(render.width()) / s, static_cast<float>(render.height()) / s};
}

void Canvas::OnEnable() {
  engine().ui().Add(this);
}
void Canvas::OnDisable() {
  engine().ui().Remove(this);
}

// ---- RectTransform --------------------------------------------------------------------

Rect RectTransform::CanvasRect(float* angle) const {
  const GameObject& o = gameObject();
  const Canvas* own = o.GetComponent<Canvas>();
  if (own && OutermostCanvas(o) == own) {
    if (angle) *angle = 0;
    return own->rect();
  }
  Vec3 s = transform().localScale();
  return ToCanvas(FrameOf(o), pivot, {s.x, s.y}, TurnOf(o), angle);
}

Rect RectTransform::ScreenRect(float* angle) const {
  Rect r = CanvasRect(angle);
  float s = ScaleOf(gameObject());
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  float angle = 0;
  const Rect r = ScreenRect(&angle);
  if (angle == 0) return r.Contains(screen);
  // Turn the point back about the pivot into the unturned rectangle.
  const Vec2 at{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  const float rad = -angle * kDeg2Rad, c = std::cos(rad), sn = std::sin(rad);
  const Vec2 d{screen.x - at.x, screen.y - at.y};
  return r.Contains({at.x + c * d.x - sn * d.y, at.y + sn * d.x + c * d.y});
}

Canvas* RectTransform::canvas() const {
  return GetComponentInParent<Canvas>();
}

// ---- widgets --------------------------------------------------------------------------

void Slider::SetValue(float v) {
  float c = Clamp(v, minValue, maxValue);
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}

void Button::OnPointerDown(const PointerEvent&) {
  if (interactable) onPress.Invoke();
}
void Button::OnPointerUp(const PointerEvent&) {
  if (interactable) onRelease.Invoke();
}
void Button::OnPointerClick(const PointerEvent&) {
  if (interactable) onClick.Invoke();
}

void Button::Press() {
  // Each step may change the button (a press that makes it non-interactable, say), as a
  // pointer's would.
  if (interactable) onPress.Invoke();
  if (interactable) onRelease.Invoke();
  if (interactable) onClick.Invoke();
}

}  // namespace engine
