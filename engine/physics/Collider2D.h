#pragma once
// Colliders: circle and box shapes in the object's local space, scaled by the object's world
// scale (a circle takes the larger of x and y). A collider joins the nearest Rigidbody2D on its
// object or an ancestor; without one it is static. A collider whose body is out of the world
// (disabled) is out of the world too and rejoins with it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  bool isTrigger = true;
  Vec2 offset;  // local units

  Rigidbody2D* attachedRigidbody() const;
  // Whether a world point lies inside the shape; false while out of the world.
  bool OverlapPoint(Vec2 point) const;

  struct State;
  State* state() { return state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Physics2D::Impl;
  State* state_ = nullptr;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // local units
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};  // local units
};

}  // namespace engine
