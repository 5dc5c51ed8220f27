#pragma once
// A non-owning reference to an engine object (a game object, its transform or a component)
// that reads as empty once the object has been destroyed. Fields that point at other objects
// hold a Ref, so "the object no longer exists" is a plain test.

#include <memory>

namespace engine {

class GameObject;
class Component;
class Transform;

// Liveness of an engine object: expired when freed, or flagged when destroyed.
struct Lifetime {
  std::weak_ptr<const bool> alive;
  bool Alive() const {
    auto p = alive.lock();
    return p && *p;
  }
};
Lifetime LifetimeOf(const GameObject* o);
Lifetime LifetimeOf(const Component* c);
Lifetime LifetimeOf(const Transform* t);

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: lets `ref = nullptr` clear it
  Ref(T* p) : ptr_(p) {   // NOLINT: references are taken from plain pointers everywhere
    if (p) life_ = LifetimeOf(p);
  }
  template <typename U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const { return ptr_ && life_.Alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_ = {};
  }

 private:
  T* ptr_ = nullptr;
  Lifetime life_;
};

}  // namespace engine
