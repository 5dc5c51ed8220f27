#pragma once
// A physics body on a game object. Colliders on the object and its children (down to the next
// body) belong to it. The body's pose follows the transform when game code moves the
// transform, and the transform follows the body after each step (x and y; z is kept). Box2D
// never turns a body: its angle is the z rotation of the body's object, set by game code.
//
// Out of the world (disabled, or its object inactive) a body has no velocity: MovePosition
// places the transform at once and AddImpulse and SetVelocity do nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Behaviour {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float linearDamping = 0;  // per second
  float mass = 1;           // kilograms

  // Moves the body to `position` during the next physics step (it sweeps there, so contacts
  // on the way begin as they should), then restores its velocity. The last call before a
  // step wins. Box2D moves a body at most 2 units per step; the rest of a longer move is a
  // jump at the end of the step.
  void MovePosition(Vec2 position);
  void AddImpulse(Vec2 impulse);  // kg * units / s, at the centre of mass; dynamic bodies only
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  Vec2 position() const;

  struct State;
  State* state() { return state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Physics2D::Impl;
  State* state_ = nullptr;
};

}  // namespace engine
