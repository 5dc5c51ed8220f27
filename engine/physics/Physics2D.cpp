// Placeholder until the Box2D world lands: no contacts, empty queries.
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

struct Physics2D::Impl {
  bool matrix[32][32];
};

Physics2D::Physics2D(Engine&) : impl_(std::make_unique<Impl>()) {
  for (auto& row : impl_->matrix)
    for (bool& v : row) v = true;
}
Physics2D::~Physics2D() = default;
void Physics2D::SetLayerCollision(int a, int b, bool c) { impl_->matrix[a][b] = impl_->matrix[b][a] = c; }
bool Physics2D::GetLayerCollision(int a, int b) const { return impl_->matrix[a][b]; }
int Physics2D::OverlapCircle(Vec2, float, std::span<Collider2D*>, LayerMask) { return 0; }
Collider2D* Physics2D::OverlapPoint(Vec2, LayerMask) { return nullptr; }
RaycastHit2D Physics2D::Raycast(Vec2, Vec2, float, LayerMask) { return {}; }
RaycastHit2D Physics2D::Linecast(Vec2, Vec2, LayerMask) { return {}; }
void Physics2D::Step(float) {}
void Physics2D::DispatchTriggers() {}
void Physics2D::Add(Rigidbody2D&) {}
void Physics2D::Remove(Rigidbody2D&) {}
void Physics2D::Add(Collider2D&) {}
void Physics2D::Remove(Collider2D&) {}

void Rigidbody2D::MovePosition(Vec2 p) { transform().SetPosition({p.x, p.y, transform().position().z}); }
void Rigidbody2D::AddImpulse(Vec2) {}
Vec2 Rigidbody2D::velocity() const { return {}; }
void Rigidbody2D::SetVelocity(Vec2) {}
Vec2 Rigidbody2D::position() const { return transform().position().xy(); }
void Rigidbody2D::OnEnable() {}
void Rigidbody2D::OnDisable() {}
Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }
bool Collider2D::OverlapPoint(Vec2) const { return false; }
void Collider2D::OnEnable() {}
void Collider2D::OnDisable() {}

}  // namespace engine
