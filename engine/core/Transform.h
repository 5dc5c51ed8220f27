#pragma once
// Position, rotation and scale of a game object, relative to its parent. World values are
// derived from the parent chain on demand. Every game object has exactly one Transform.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Moves this object under `parent` (nullptr: to the scene root). With worldPositionStays the
  // world pose is kept, otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch(kMoved);
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    Touch(kTurned);
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch(kScaled);
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  // Scale in world space, approximated as the product of the chain's scales (no skew).
  Vec3 lossyScale() const;

  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Grows by one on every change of this transform's local values; parent changes are not
  // counted here (see WorldVersion).
  std::uint64_t version() const { return version_; }
  // Changes whenever this transform or one of its ancestors changed (to a value no transform
  // has had), and only then.
  std::uint64_t WorldVersion() const {
    Refresh();
    return world_.version;
  }

  // The kinds of change a transform can report.
  static constexpr std::uint8_t kMoved = 1, kTurned = 2, kScaled = 4, kReparented = 8,
                                kAnyChange = kMoved | kTurned | kScaled | kReparented;
  // From now on a change of these kinds (of its local values or its parent) is also reported
  // to the engine (Engine::PoseTouched), so what rests on it need not be checked every frame.
  // Kinds only add up.
  void ReportChanges(std::uint8_t kinds = kAnyChange) { reportKinds_ |= kinds; }

 private:
  void Touch(std::uint8_t kind) {
    ++version_;
    Invalidate();
    if (reportKinds_ & kind) Report();
  }
  void Report();
  // Marks this transform's own world pose stale; what lies below finds out when it is read,
  // so a move costs the same however many objects ride on it.
  void Invalidate() { world_.stale = true; }
  // World pose, worked out again only when this transform's local values or parent changed,
  // or its parent's world pose was worked out again since: a read looks up the chain.
  void Refresh() const {
    const Transform* p = parent();
    if (p) {
      p->Refresh();
      if (world_.stale || p->world_.version != world_.parentVersion) Recompute(p);
    } else if (world_.stale) {
      Recompute(nullptr);
    }
  }
  void Recompute(const Transform* p) const;
  struct WorldCache {
    bool stale = true;
    std::uint64_t version = 0;        // renewed whenever the pose is worked out
    std::uint64_t parentVersion = 0;  // the parent's version it was worked out from
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  friend class Engine;
  // What a read of the world pose looks at first, together: the parent, the versions and
  // whether the pose is stale, so checking a resting object touches as little memory as can be.
  GameObject& owner_;
  Transform* parent_ = nullptr;  // the parent object's, kept with it by the engine
  std::uint64_t version_ = 1;
  mutable WorldCache world_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::uint8_t reportKinds_ = 0;
};

}  // namespace engine
