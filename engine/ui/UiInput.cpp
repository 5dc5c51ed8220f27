// Pointer routing: hit testing over the canvases and the press / drag / release / click rules.
#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// Sibling indices from the root down, into `path`: comparing two paths gives hierarchy order.
void HierarchyPath(const GameObject& o, std::vector<int>& path) {
  path.clear();
  for (const GameObject* g = &o; g; g = g->parent())
    path.push_back(g->transform().GetSiblingIndex());
  std::reverse(path.begin(), path.end());
}

bool HasCanvasAbove(const GameObject& o) {
  for (const GameObject* g = o.parent(); g; g = g->parent())
    if (g->GetComponent<Canvas>()) return true;
  return false;
}

struct HitSearch {
  Vec2 screen;
  RectTransform* best = nullptr;
  int bestOrder = INT_MIN;

  // Depth first in draw order; a later candidate of the same sorting order is drawn on top.
  void Visit(const GameObject& o, int order) {
    if (o.destroyed() || !o.activeSelf()) return;
    if (auto* c = o.GetComponent<Canvas>()) {
      if (!c->isActiveAndEnabled()) return;
      order = c->sortingOrder;
    }
    if (order >= bestOrder) {
      for (auto& comp : o.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || g->destroyed() || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (rt && rt->ContainsScreenPoint(screen)) {
          best = rt;
          bestOrder = order;
        }
        break;  // one test per object: every graphic of it shares the rectangle
      }
    }
    for (auto& child : o.children()) Visit(*child, order);
  }
};

// The nearest active, enabled PointerHandler behaviour on `o` or its ancestors.
Behaviour* FindHandler(GameObject& o) {
  for (GameObject* g = &o; g; g = g->parent()) {
    for (auto& comp : g->components()) {
      auto* b = dynamic_cast<Behaviour*>(comp.get());
      if (b && !b->destroyed() && b->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(b))
        return b;
    }
  }
  return nullptr;
}

// The handler of a press, while it may still receive events.
PointerHandler* Receiver(const Ref<Behaviour>& handler) {
  Behaviour* b = handler.get();
  if (!b || !b->isActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(b);
}

}  // namespace

RectTransform* UiInput::Hit(Vec2 screen) const {
  // The canvases' paths go into kept storage: a tap, or a focus checked every frame, makes no
  // allocation once the canvases have been seen.
  std::size_t roots = 0;
  for (const Canvas* c : canvases_)
    if (!c->destroyed() && !HasCanvasAbove(c->gameObject())) {
      if (roots == hitRoots_.size()) hitRoots_.emplace_back();
      auto& [path, canvas] = hitRoots_[roots++];
      HierarchyPath(c->gameObject(), path);
      canvas = c;
    }
  const auto end = hitRoots_.begin() + static_cast<std::ptrdiff_t>(roots);
  std::sort(hitRoots_.begin(), end, [](const auto& a, const auto& b) { return a.first < b.first; });
  HitSearch search{screen};
  for (auto it = hitRoots_.begin(); it != end; ++it)
    search.Visit(it->second->gameObject(), it->second->sortingOrder);
  return search.best;
}

void UiInput::Prune() {
  std::erase_if(presses_, [](const Press& p) { return !Receiver(p.handler); });
}

void UiInput::PointerDown(int pointerId, Vec2 screen) {
  Cancel(pointerId, screen);
  RectTransform* target = Hit(screen);
  Behaviour* handler = target ? FindHandler(target->gameObject()) : nullptr;
  if (!handler) return;
  presses_.push_back({pointerId, screen, target, handler});
  // The handler may start or end presses of its own: nothing here is used after the call.
  dynamic_cast<PointerHandler*>(handler)->OnPointerDown({pointerId, screen, screen});
}

void UiInput::PointerMove(int pointerId, Vec2 screen) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  PointerHandler* h = Receiver(it->handler);
  if (!h) {
    presses_.erase(it);
    return;
  }
  Vec2 pressPosition = it->pressPosition;
  h->OnDrag({pointerId, screen, pressPosition});
}

void UiInput::PointerUp(int pointerId, Vec2 screen) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  Press press = *it;
  presses_.erase(it);
  PointerHandler* h = Receiver(press.handler);
  if (!h) return;
  // Whether it is released over the pressed element is decided before OnPointerUp can move
  // anything.
  RectTransform* over = Hit(screen);
  bool click = over && FindHandler(over->gameObject()) == press.handler.get();
  PointerEvent ev{pointerId, screen, press.pressPosition};
  h->OnPointerUp(ev);
  if (!click) return;
  if (PointerHandler* still = Receiver(press.handler)) still->OnPointerClick(ev);
}

void UiInput::Cancel(int pointerId, Vec2 screen) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  Press press = *it;
  presses_.erase(it);
  if (PointerHandler* h = Receiver(press.handler))
    h->OnPointerUp({pointerId, screen, press.pressPosition});
}

bool UiInput::Focusable(const Button& b) const {
  if (b.destroyed() || !b.isActiveAndEnabled() || !b.interactable || !b.navigable) return false;
  const auto* rt = b.gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  const Vec2 c = rt->ScreenRect().center();
  const auto& render = engine_.render();
  if (!(c.x >= 0 && c.y >= 0 && c.x <= static_cast<float>(render.width()) &&
        c.y <= static_cast<float>(render.height())))
    return false;
  RectTransform* over = Hit(c);
  return over && FindHandler(over->gameObject()) == static_cast<const Behaviour*>(&b);
}

void UiInput::Process() {
  Prune();
  const Input& in = engine_.input();
  const Vec2 mouse = in.mousePosition();
  const bool down = in.GetMouseButtonDown(0), up = in.GetMouseButtonUp(0),
             held = in.GetMouseButton(0);
  // Edges are replayed in the order they can have happened within the frame: a release of the
  // press held from before, a new press, and its release if the button is already up again.
  if (up && mouseHeld_) {
    mouseHeld_ = false;
    PointerUp(-1, mouse);
  }
  if (down) {
    mouseHeld_ = true;
    PointerDown(-1, mouse);
  }
  if (mouseHeld_ && !held) {
    mouseHeld_ = false;
    PointerUp(-1, mouse);
  } else if (mouseHeld_ && !down && !(mouse == lastMouse_)) {
    PointerMove(-1, mouse);
  }
  bool pointerUsed = down || !(mouse == lastMouse_);
  lastMouse_ = mouse;

  for (int i = 0; i < in.touchCount(); ++i) {
    Touch t = in.GetTouch(i);
    switch (t.phase) {
      case Touch::Phase::Began:
        pointerUsed = true;
        PointerDown(t.fingerId, t.position);
        break;
      case Touch::Phase::Moved:
        PointerMove(t.fingerId, t.position);
        break;
      case Touch::Phase::Ended:
        PointerUp(t.fingerId, t.position);
        break;
      case Touch::Phase::Stationary:
        break;
    }
  }
  if (pointerUsed) {
    focus_ = nullptr;
    hasFocus_ = false;
  }
  Navigate();
}

void UiInput::Add(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
  // Room for every canvas's place in the hierarchy, made as canvases come rather than at the
  // first tap.
  while (hitRoots_.size() < canvases_.size()) {
    hitRoots_.emplace_back();
    hitRoots_.back().first.reserve(kPathRoom);
  }
}
void UiInput::Remove(Canvas* c) {
  std::erase(canvases_, c);
}

}  // namespace engine
