#pragma once
// A static field that belongs to one engine. Every engine holds its own value, made from the
// field's start value when that engine first reaches it and dropped with the engine, so a game
// on a new engine (an app relaunched in the same process, the next test) starts with every such
// field fresh, and two engines alive at once never see each other's.
//
// The field answers for the engine passed to Of(), else for Engine::Current(). Declare it
// const (`static inline const engine::EngineStatic<int> count{0};`): the field itself never
// changes, only the engines' values do. Every other static of the game is immutable; a test
// of the sources stops a mutable one declared any other way.
//
// Pitfall: without an engine alive there is nothing to answer for. Debug builds stop there;
// otherwise the field reads and writes a value of its own that no engine will see.

#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
// The number of the next field declared, counting from 0 in the order of static set-up.
std::size_t NextStaticIndex();
}  // namespace detail

template <typename T>
class EngineStatic {
 public:
  EngineStatic() : index_(detail::NextStaticIndex()) {}
  explicit EngineStatic(T start) : index_(detail::NextStaticIndex()), start_(std::move(start)) {}
  EngineStatic(const EngineStatic&) = delete;
  EngineStatic& operator=(const EngineStatic&) = delete;

  // The value of engine `e`, made from the start value on first use.
  T& Of(Engine& e) const {
    StaticSlot* s = e.StaticSlotAt(index_);
    if (!s) s = e.AdoptStaticSlot(index_, std::make_unique<Slot>(start_));
    return static_cast<Slot*>(s)->value;
  }
  // The value of the current engine.
  T& Get() const {
    Engine* e = Engine::Current();
    assert(e && "an engine static was reached with no engine alive");
    if (!e) return Orphan();
    return Of(*e);
  }

  operator T&() const { return Get(); }  // NOLINT: reads as the field it replaces
  // The value; for a reference such as Ref<X>, what it points at, and the same for members.
  decltype(auto) operator*() const {
    if constexpr (requires(T & t) { t.operator->(); })
      return *Get();
    else
      return Get();
  }
  decltype(auto) operator->() const {
    if constexpr (requires(T & t) { t.operator->(); })
      return Get();
    else
      return &Get();
  }
  template <typename U>
  requires std::assignable_from<T&, U&&>
  const EngineStatic& operator=(U&& v) const {
    Get() = std::forward<U>(v);
    return *this;
  }
  template <typename U>
  const EngineStatic& operator+=(U&& v) const {
    Get() += std::forward<U>(v);
    return *this;
  }
  template <typename U>
  const EngineStatic& operator-=(U&& v) const {
    Get() -= std::forward<U>(v);
    return *this;
  }
  T& operator++() const { return ++Get(); }
  T& operator--() const { return --Get(); }
  template <typename K>
  decltype(auto) operator[](K&& k) const {
    return Get()[std::forward<K>(k)];
  }
  template <typename U>
  requires(!std::same_as<std::remove_cvref_t<U>, EngineStatic>) &&
      requires(const T& t, const U& u) {
    t == u;
  }
  bool operator==(const U& u) const { return Get() == u; }
  // A reference's own tests: what it points at, and whether it still does.
  auto get() const requires requires(T& t) { t.get(); }
  { return Get().get(); }
  explicit operator bool() const requires std::is_class_v<T> && std::constructible_from<bool, T&> {
    return static_cast<bool>(Get());
  }

 private:
  struct Slot final : StaticSlot {
    explicit Slot(const T& start) : value(start) {}
    T value;
  };
  T& Orphan() const {
    static thread_local std::unique_ptr<Slot> orphan;
    if (!orphan) orphan = std::make_unique<Slot>(start_);
    return orphan->value;
  }

  std::size_t index_;
  T start_{};
};

}  // namespace engine
