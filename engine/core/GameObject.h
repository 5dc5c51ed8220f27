#pragma once
// A named node of the scene: a transform, a list of components and ordered children.
// Game objects are created through the Engine (CreateObject, Instantiate) and owned by their
// parent or, for roots, by the engine's scene list.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string n);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  // Takes the tag as a view: a literal is compared where it is, not copied into a string first.
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  // Physics layer, 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int l);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs OnEnable/OnDisable (and Awake at first activation) on the subtree as it changes.
  void SetActive(bool active);
  bool destroyed() const { return !*alive_; }

  GameObject* parent() const { return parent_; }
  // Renewed, to a value no object has had, whenever a component is added to or destroyed on
  // this object, or its parent changes: what was looked up along the parents stays right
  // while no object on the way has a newer stamp.
  std::uint64_t structureStamp() const { return structureStamp_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  // The template this object was instantiated from, if any.
  const Template& sourceTemplate() const { return template_; }
  // Whether a behaviour that hears of visibility (OnBecameVisible, OnBecameInvisible) was ever
  // added to it: only the renderers of such objects are followed by the visibility pass.
  bool hearsVisibility() const { return hearsVisibility_; }
  // 0 for objects that survive scene loads, otherwise the scene they belong to.
  int sceneHandle() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      raw->hearsVisibility_ = HearsVisibility<T>::value;
      raw->presents_ = PresentsFrames<T>::value;
    }
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first in sibling order. Inactive objects
  // are skipped unless includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
      if (ch->destroyed()) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (!ch->destroyed()) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Direct child by name, or nullptr.
  GameObject* FindChild(const std::string& childName) const;

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend Lifetime LifetimeOf(const GameObject*);
  void Attach(std::shared_ptr<Component> c);
  static std::uint64_t NewStructureStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  void RenewStructureStamp() { structureStamp_ = NewStructureStamp(); }

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool hearsVisibility_ = false;
  int scene_ = 0;  // meaningful on roots
  GameObject* parent_ = nullptr;
  std::uint64_t structureStamp_ = NewStructureStamp();
  Transform transform_;
  Template template_;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Shows or hides an object that may be absent or already gone.
inline void SetActive(const Ref<GameObject>& o, bool active) {
  if (GameObject* p = o.get()) p->SetActive(active);
}

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace engine
