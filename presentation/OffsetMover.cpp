/*
 * Scrolls a sprite's texture by advancing a wrapped offset each frame and writing it to the
 * material.
 */
#include "presentation/OffsetMover.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

namespace {
float OffsetMoverWrap(float v) {
  // Floor rounds down, so a backward scroll wraps too: -0.25 becomes 0.75, and 1.25 becomes 0.25.
  return v - std::floor(v);
}
}  // namespace

void OffsetMover::Start() {
  mat = GetComponent<engine::SpriteRenderer>();
  offset_ = {};
  Apply();
}

void OffsetMover::Update() {
  const float dt = engine().time().deltaTime;
  offset_ = {OffsetMoverWrap(offset_.x + offsetX * dt), OffsetMoverWrap(offset_.y + offsetY * dt)};
  Apply();
}

void OffsetMover::Apply() {
  if (engine::SpriteRenderer* m = mat.get()) {
    m->SetFloat("_OffsetX", offset_.x);
    m->SetFloat("_OffsetY", offset_.y);
  }
}

}  // namespace deepfin
