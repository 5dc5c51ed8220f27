/*
 * Walks a copy's object tree once, noting poses, active flags, sprite looks and behaviour switches
 * in flat lists, and later writes those lists back. Refresh skips entries whose object or
 * component has gone, so it resets what is still there but rebuilds nothing.
 */
#include "arena/KeptCopy.h"

#include "engine/core/Engine.h"

namespace deepfin {

KeptCopy::KeptCopy(engine::GameObject& copy) : root_(&copy) {
  TakeDown(copy, true);
}

void KeptCopy::TakeDown(engine::GameObject& o, bool isRoot) {
  // Only the first call passes true, so the root gets no Part, while its own renderers and
  // behaviours are still recorded below.
  if (!isRoot) {
    const engine::Transform& t = o.transform();
    parts_.push_back({&o, o.activeSelf(), t.localPosition(), t.localScale(), t.localRotation()});
  }
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c.get())) {
      Look look{r, r->sprite, r->flipX, r->flipY, r->color, r->sortingOrder, {}};
      look.floats.assign(r->materialFloats.begin(), r->materialFloats.end());
      looks_.push_back(std::move(look));
    }
    if (auto* b = dynamic_cast<engine::Behaviour*>(c.get())) switches_.push_back({b, b->enabled()});
  }
  for (const auto& child : o.children())
    if (!child->destroyed()) TakeDown(*child, false);
}

void KeptCopy::Refresh() {
  engine::GameObject* root = root_.get();
  if (!root) return;
  for (const Part& p : parts_) {
    engine::GameObject* o = p.object.get();
    if (!o) continue;
    o->transform().SetLocalPosition(p.position);
    o->transform().SetLocalRotation(p.rotation);
    o->transform().SetLocalScale(p.scale);
    o->SetActive(p.active);
  }
  for (const Look& l : looks_) {
    engine::SpriteRenderer* r = l.renderer.get();
    if (!r) continue;
    r->sprite = l.sprite;
    r->flipX = l.flipX;
    r->flipY = l.flipY;
    r->color = l.color;
    r->sortingOrder = l.sortingOrder;
    // Floats set since go; the built ones keep their entries, so nothing is allocated.
    std::erase_if(r->materialFloats, [&](const auto& kv) {
      // Built with {a: 1} and now holding {a: 3, b: 2}, the map loses b here and has a set back to
      // 1 below.
      for (const auto& [name, value] : l.floats)
        if (name == kv.first) return false;
      return true;
    });
    for (const auto& [name, value] : l.floats) r->materialFloats[name] = value;
  }
  for (const Switch& s : switches_) {
    engine::Behaviour* b = s.behaviour.get();
    if (!b) continue;
    b->SetEnabled(s.enabled);
    b->ResetForReuse();
    root->engine().RearmStart(*b);
  }
}

}  // namespace deepfin
