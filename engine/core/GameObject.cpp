/*
 * Changes an object's name, layer, active flag and component list, and tells the engine. SetLayer,
 * SetActive and Attach store the new state before calling the engine, so what it runs sees that
 * state. A destroyed object still takes a new name or layer, but the engine is not told.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

Lifetime LifetimeOf(const GameObject* o) {
  return {o->alive_, o->alive_.get()};
}
Lifetime LifetimeOf(const Component* c) {
  return {c->alive_, c->alive_.get()};
}
Lifetime LifetimeOf(const Transform* t) {
  return LifetimeOf(&t->gameObject());
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  *alive_ = false;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetName(std::string n) {
  if (destroyed()) {
    name_ = std::move(n);
    return;
  }
  // The engine counts objects by name text, so the old name must be given back before it is
  // overwritten.
  engine_.NameLeft(name_);
  name_ = std::move(n);
  engine_.NameTaken(name_);
}

void GameObject::SetLayer(int l) {
  if (l == layer_) return;
  layer_ = l;
  if (!destroyed()) engine_.LayerChanged(*this);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  // Under an inactive parent the object is inactive in the hierarchy before and after, so only its
  // own flag changes.
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  if (!parentActive) return;
  if (active)
    engine_.Activate(*this);
  else
    engine_.Deactivate(*this);
}

int GameObject::sceneHandle() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

GameObject* GameObject::FindChild(const std::string& childName) const {
  for (auto& c : children_)
    if (!c->destroyed() && c->name_ == childName) return c.get();
  return nullptr;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  RenewStructureStamp();
  // Only the first such behaviour is reported; the flag is never cleared here.
  if (auto* b = dynamic_cast<Behaviour*>(&ref); b && b->hearsVisibility_ && !hearsVisibility_) {
    hearsVisibility_ = true;
    engine_.VisibilityHeard(*this);
  }
  engine_.OnComponentAttached(*this, ref);
}

}  // namespace engine
