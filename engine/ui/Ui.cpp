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

// An element's rectangle in the layout space of its parent, and the map from that space to
// canvas units (canvas = offset + scale * local, per axis). Children lay out inside `rect` and
// map through the same space scaled around this element's pivot.
struct Frame {
  Rect rect;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
};

Frame FrameOf(const GameObject& o);

Frame ParentFrame(const GameObject& o) {
  for (const GameObject* g = o.parent(); g; g = g->parent()) {
    if (g->GetComponent<Canvas>() && OutermostCanvas(*g) == g->GetComponent<Canvas>())
      return {FullRect(o), {0, 0}, {1, 1}};
    if (g->GetComponent<RectTransform>()) {
      Frame f = FrameOf(*g);
      // The parent's children live in its scaled space.
      const RectTransform* rt = g->GetComponent<RectTransform>();
      Vec2 pivotPos{f.rect.x + f.rect.width * rt->pivot.x, f.rect.y + f.rect.height * rt->pivot.y};
      Vec3 s = g->transform().localScale();
      f.offset = {f.offset.x + f.scale.x * pivotPos.x * (1 - s.x),
                  f.offset.y + f.scale.y * pivotPos.y * (1 - s.y)};
      f.scale = {f.scale.x * s.x, f.scale.y * s.y};
      return f;
    }
  }
  return {FullRect(o), {0, 0}, {1, 1}};
}

Frame FrameOf(const GameObject& o) {
  const Canvas* own = o.GetComponent<Canvas>();
  if (own && OutermostCanvas(o) == own) return {own->rect(), {0, 0}, {1, 1}};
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

// Maps a rectangle of a frame's local space to canvas units, scaled around `pivot` by `s`.
Rect ToCanvas(const Frame& f, Vec2 pivot, Vec2 s) {
  Vec2 pivotPos{f.rect.x + f.rect.width * pivot.x, f.rect.y + f.rect.height * pivot.y};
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

Rect RectTransform::CanvasRect() const {
  const GameObject& o = gameObject();
  const Canvas* own = o.GetComponent<Canvas>();
  if (own && OutermostCanvas(o) == own) return own->rect();
  Vec3 s = transform().localScale();
  return ToCanvas(FrameOf(o), pivot, {s.x, s.y});
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  float s = ScaleOf(gameObject());
  return {r.x * s, r.y * s, r.width * s, r.height * s};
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
