#include "presentation/Moveable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace deepfin {

namespace {
// Fraction of the remaining distance covered per frame rises by this much per game second.
constexpr float kMoveablePullRate = 0.5f;
}  // namespace

void Moveable::MoveToTarget(engine::Transform& target) {
  // Hidden, it would neither move nor be put back, and a sequence started now would run on.
  if (!isActiveAndEnabled()) return;
  if (!defaultPosition) {
    position = transform().position();
    defaultPosition = true;
  }
  StopSequence(pull_);
  pull_ = StartSequence(Pull(&target));
}

void Moveable::ReservePulls(std::size_t n) {
  engine::ReserveSequenceFrames(n, [this] { return Pull(nullptr); });
  engine().ReserveSequenceHolders(n);
}

engine::Sequence Moveable::Pull(engine::Ref<engine::Transform> target) {
  float s = 0;
  while (engine::Transform* t = target.get()) {
    engine::Transform& self = transform();
    const engine::Vec3 here = self.position();
    self.SetPosition(here + (t->position() - here) * engine::Clamp01(s));
    s += kMoveablePullRate * engine().time().deltaTime;
    co_await engine::NextFrame();
  }
}

void Moveable::OnDisable() {
  StopSequence(pull_);
  pull_ = 0;
  if (!defaultPosition) return;
  defaultPosition = false;
  transform().SetPosition(position);
}

}  // namespace deepfin
