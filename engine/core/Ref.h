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
//
// Objects are freed on the main thread only, which is where liveness is asked, so the flag is
// read straight after a look at the count instead of through a locked copy: checking a
// reference then takes no atomic read-modify-write, which the hot loops over thousands of
// fish and pickups would pay on every check.
struct Lifetime {
  std::weak_ptr<const bool> alive;
  const bool* flag = nullptr;  // the flag `alive` watches, read only while it has not expired
  bool Alive() const { return !alive.expired() && *flag; }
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
