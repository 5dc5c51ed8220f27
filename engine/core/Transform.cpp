/*
 * Keeps an object's place in the hierarchy and derives its world pose from local values. World
 * setters convert into the parent's space and go through the local setters, which mark the cached
 * pose stale. World reads refresh the parent chain first and call Recompute() where a pose is
 * stale or the parent's version differs. Child lists live in the game objects, and the engine
 * carries out a change of parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

int Transform::childCount() const {
  return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[static_cast<std::size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.engine_.roots();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  // Root objects keep their order: the call does nothing for them.
  if (!owner_.parent_) return;
  auto& list = owner_.parent_->children_;
  int from = GetSiblingIndex();
  auto keep = list[static_cast<std::size_t>(from)];
  list.erase(list.begin() + from);
  // The index counts places in the list without the moved child: in A, B, C, moving A to 1 gives
  // B, A, C.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, keep);
}

// An object counts as its own child here, which is how SetParent() also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world pose has to be read before the engine changes the parent, as later reads follow the
  // new chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  owner_.engine_.Reparent(owner_, newParent ? &newParent->owner_ : nullptr);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
    // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's scale
    // is zero, the world value is taken as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Needed even when local values stay, since the cached pose still rests on the old parent.
  Touch(kReparented);
}

namespace {
// World versions, shared by every engine: a value is never handed out twice.
std::uint64_t NextWorldVersion() {
  // With one counter for all transforms, a new parent's version cannot happen to equal the one a
  // child remembers from its old parent.
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

Transform::Transform(GameObject& owner) : owner_(owner) {
  world_.version = NextWorldVersion();
}

// The parent's cache is read directly, so p must already be refreshed, as Refresh() sees to.
void Transform::Recompute(const Transform* p) const {
  if (p) {
    const WorldCache& pw = p->world_;
    world_.parentVersion = pw.version;
    world_.rotation = (pw.rotation * localRotation_).Normalized();
    world_.scale = Vec3::Scale(pw.scale, localScale_);
    // With no rotation, a parent at x 10 with scale 2 puts a child at local x 3 at 16.
    world_.position = pw.position + pw.rotation * Vec3::Scale(pw.scale, localPosition_);
  } else {
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    world_.position = localPosition_;
  }
  // The new number makes children work out their own pose at their next read.
  world_.version = NextWorldVersion();
  world_.stale = false;
}

Vec3 Transform::position() const {
  Refresh();
  return world_.position;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  Refresh();
  return world_.rotation;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // World is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
  Refresh();
  return world_.scale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Refresh();
  return world_.position + world_.rotation * Vec3::Scale(world_.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint() in reverse order: offset, rotation, then scale. An axis scaled to zero
  // cannot be undone and gives 0.
  Vec3 d = rotation().Inverse() * (world - position());
  Vec3 s = lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::Report() {
  owner_.engine_.PoseTouched(*this);
}

}  // namespace engine
