#pragma once
// Colliders: circle and box shapes in the object's local space, scaled by the object's world
// scale (a circle takes the larger of x and y). A collider joins the nearest Rigidbody2D on its
// object or an ancestor; without one it is static. A collider whose body is out of the world
// (disabled) is out of the world too and rejoins with it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  // The settings reach the world before the next step or query.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on) {
    isTrigger_ = on;
    Changed();
  }
  Vec2 offset() const { return offset_; }  // local units
  void SetOffset(Vec2 o) {
    offset_ = o;
    Changed();
  }

  Rigidbody2D* attachedRigidbody() const;
  // Whether a world point lies inside the shape; false while out of the world.
  bool OverlapPoint(Vec2 point) const;

  struct State;
  State* state() { return state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // A setting changed: the world takes it up before the next step or query.
  void Changed();

 private:
  friend struct Physics2D::Impl;
  State* state_ = nullptr;
  // A static trigger circle's place in the world's field, kept while it is out of the world
  // (FieldGrid::kNoSlot: none yet).
  std::uint32_t fieldSlot_ = 0xffffffffu;
  bool isTrigger_ = true;
  Vec2 offset_;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }  // local units
  void SetRadius(float r) {
    radius_ = r;
    Changed();
  }

 private:
  friend struct Physics2D::Impl;
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }  // local units
  void SetSize(Vec2 s) {
    size_ = s;
    Changed();
  }

 private:
  friend struct Physics2D::Impl;
  Vec2 size_{1, 1};
};

}  // namespace engine
