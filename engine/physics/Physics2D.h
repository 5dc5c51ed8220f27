#pragma once
// 2D physics on Box2D: a world without gravity, bodies, colliders, trigger contacts and
// queries. Units are world units (metres for Box2D) and seconds.
//
// Trigger contacts: when two colliders whose layers may touch (the collision matrix) begin to
// overlap during a step, OnTriggerEnter runs after the step on the behaviours of each
// collider's own object, with the other collider (which of them are delivered: below). As in
// Box2D, a contact needs at least one dynamic body: colliders on objects without a Rigidbody2D
// (static colliders) only touch colliders of dynamic bodies.
// A collider that passes through a trigger within one step (moving farther than about half
// its own size) still begins a contact with it.
//
// Trigger circles without a body (a field of pickups) are the world's field, kept apart from
// the bodies: their contacts with colliders of dynamic bodies are found where each step ends,
// and delivered after the bodies' own contacts, by body, then by its collider, then by circle
// in the order the circles first entered the world, the body's side first. A circle that leaves
// the world and comes back begins its contacts again; one that game code moves stays in them.
//
// A contact is delivered only while both colliders are still where it was found: one that
// left the world, entered it again or was placed elsewhere by game code since (a fish that
// died in an earlier contact of the step and came back elsewhere, a piece eaten and placed
// again) no longer has the contacts the step found for it. Within a delivered contact, the
// second side is skipped when the first side's call took that side's own collider out or
// placed it elsewhere; it still hears of the contact when the first call took the other one.
//
// Collider settings (Collider2D.h) reach the world before the next step or query; a query
// then finds that collider, and the body it is on, where their transforms are. Other
// transform moves by game code and Rigidbody2D's fields reach the world before the next step:
// queries see those poses as of the last step, of SyncTransforms, or of the first query after
// something entered the world (so a collider set up in the same frame is found where it was
// put).

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider2D;
class Rigidbody2D;

using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) {
  return 1u << layer;
}

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // nullptr: nothing hit
  Vec2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  explicit Physics2D(Engine& engine);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // Collision matrix: whether colliders on these layers can touch. All pairs touch by default.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;

  // Writes the colliders on `mask` that overlap the circle into `results` (at most its size)
  // and returns how many were written; the rest are not seen. Triggers count. Allocates nothing.
  int OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results,
                    LayerMask mask = kAllLayers);
  // A collider on `mask` that contains the point, or nullptr.
  Collider2D* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers);
  // First collider on `mask` hit by the ray, starting inside colliders included.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers);
  // First collider on `mask` crossed by the segment from `a` to `b`.
  RaycastHit2D Linecast(Vec2 a, Vec2 b, LayerMask mask = kAllLayers);

  // Brings the world up to date with the components and transforms now.
  void SyncTransforms();

  // Engine use: one step of `dt` seconds, then the trigger contacts that began in it. With
  // DEEPFIN_VALIDATE_PHYSICS (the sanitizer build), every step ends with Validate, and a
  // difference aborts.
  void Step(float dt);
  void DispatchTriggers();

  // Works out afresh, from the transforms and the settings, what the world should hold for
  // every collider in it (its body, shape, place, broadphase box, trigger flag and layer) and
  // for every body (type, damping, mass, pose), compares it with what the world holds, and
  // returns how many colliders and bodies differ, each logged as an error. Right after a step
  // or SyncTransforms, nothing may differ. Allocates nothing once warm.
  int Validate();
  // Whether every step is validated (DEEPFIN_VALIDATE_PHYSICS).
  static bool ValidatesEveryStep();
  // Test use: the world's copy of the collider's shape goes stale as a missed sync would leave
  // it, its centre shifted by `shift` (units, in its body's frame) and its radius or half
  // extents grown by `grow`, while everything that should reach it stays as it is.
  void MakeShapeStaleForTest(Collider2D& collider, Vec2 shift, float grow);

  // Engine use: a transform that asked to report its changes changed (its colliders and
  // those below it are synced again); an object's layer changed.
  void PoseChanged(const Transform& t);
  void LayerChanged(const GameObject& o);

  // Component use.
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
