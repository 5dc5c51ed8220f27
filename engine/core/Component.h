#pragma once
// Components and behaviours: the pieces game objects are made of.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Engine;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const { return tag() == t; }
  // Destroyed components read as gone through every Ref even before they are freed.
  bool destroyed() const { return !*alive_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend Lifetime LifetimeOf(const Component*);
  GameObject* owner_ = nullptr;

 protected:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A component with an on/off switch and the engine's hooks. The hooks run only while the
// object is active in the hierarchy and, except Awake, while the behaviour is enabled.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // An object kept to be shown again instead of built anew (a pool's): puts back the fields
  // that none of the behaviour's hooks sets, as the copy was built. The pool calls it while
  // the object is off, before Start is due again; the base has nothing to put back.
  virtual void ResetForReuse() {}
  // Active in the hierarchy and enabled.
  bool isActiveAndEnabled() const;

  // Where this behaviour's per-frame hooks run among all behaviours: lower numbers first, and
  // in creation order within a number (0 by default). A change takes effect from the next
  // frame; a behaviour that sets it in its constructor or at creation is in place before its
  // first frame.
  int executionOrder() const { return executionOrder_; }
  void SetExecutionOrder(int order);

  // Starts a timed sequence owned by this behaviour; it runs at once up to its first wait.
  // Returns an id for StopSequence.
  std::uint64_t StartSequence(Sequence sequence);
  void StopSequence(std::uint64_t id);
  void StopAllSequences();
  bool IsSequenceRunning(std::uint64_t id) const;
  std::size_t RunningSequenceCount() const;
  // Room for `n` sequences running at once, so that starting them allocates no list: for
  // objects made ahead of a busy moment.
  void ReserveSequences(std::size_t n) { sequences_.reserve(n); }

 protected:
  friend class Engine;
  friend class GameObject;
  // Once, when the object is first active (at creation, or at first activation if created
  // inactive), whether or not the behaviour is enabled.
  virtual void Awake() {}
  // Every time the behaviour becomes active and enabled.
  virtual void OnEnable() {}
  // Once, at the beginning of the first frame after it became active and enabled.
  virtual void Start() {}
  // The base versions of the per-frame hooks only note that the class does not use them, so
  // the engine stops calling them: thousands of pickups then cost nothing per frame.
  virtual void Update() { skipUpdate_ = true; }
  // After Update of every behaviour: camera work.
  virtual void LateUpdate() { skipLateUpdate_ = true; }
  // Every physics step, before the step.
  virtual void FixedUpdate() { skipFixedUpdate_ = true; }
  // Before a frame is drawn, after LateUpdate (Engine::Present): work whose only effect is what
  // is drawn (a label's text and fade, an arrow on the HUD). It must change nothing that the
  // game reads. Frames that nothing draws skip it, so it catches up from the state it finds and
  // the seconds since the last drawn frame (Engine::presentDeltaTime and
  // presentUnscaledDeltaTime), not from one frame's worth.
  virtual void PresentUpdate() { skipPresentUpdate_ = true; }
  // A trigger contact began between a collider of this object and `other`; after the step.
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  // Every time the behaviour stops being active and enabled.
  virtual void OnDisable() {}
  // When the object or component is destroyed, if Awake ran.
  virtual void OnDestroy() {}

 private:
  void TickSequences();
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool pendingConstruction_ = false;
  bool startQueued_ = false;
  bool skipUpdate_ = false, skipLateUpdate_ = false, skipFixedUpdate_ = false;
  bool skipPresentUpdate_ = false;
  bool inSequenceWalk_ = false;  // in the engine's list of behaviours that run sequences
  // Its class has OnBecameVisible or OnBecameInvisible of its own (set when it is added).
  bool hearsVisibility_ = false;
  // Its class has PresentUpdate of its own (set when it is added): only such behaviours join
  // the list of that hook, which undrawn frames never walk and so never thin out.
  bool presents_ = false;
  int executionOrder_ = 0;
  std::size_t registryIndex_ = 0;  // place in the engine's list of behaviours
  std::vector<std::shared_ptr<SequenceSlot>> sequences_;
};

// Whether T has OnBecameVisible or OnBecameInvisible of its own: a class derived from T sees
// the hooks as T declares them (protected or public), and an own one has T's type, not
// Behaviour's. A final class cannot be looked into and is taken to have them.
template <typename T, bool = std::is_final_v<T>>
struct HearsVisibility : T {
  static constexpr bool value =
      !std::is_same_v<decltype(&HearsVisibility::OnBecameVisible), void (Behaviour::*)()> ||
      !std::is_same_v<decltype(&HearsVisibility::OnBecameInvisible), void (Behaviour::*)()>;
};
template <typename T>
struct HearsVisibility<T, true> {
  static constexpr bool value = true;
};

// Whether T has PresentUpdate of its own, in the same way; a final class is taken to have it.
template <typename T, bool = std::is_final_v<T>>
struct PresentsFrames : T {
  static constexpr bool value =
      !std::is_same_v<decltype(&PresentsFrames::PresentUpdate), void (Behaviour::*)()>;
};
template <typename T>
struct PresentsFrames<T, true> {
  static constexpr bool value = true;
};

}  // namespace engine
