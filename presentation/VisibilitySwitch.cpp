#include "presentation/VisibilitySwitch.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

void VisibilitySwitch::Start() {
  animator = GetComponent<engine::Animator>();
  // An object that starts off screen gets no visibility change until it is first seen.
  if (const engine::SpriteRenderer* r = GetComponent<engine::SpriteRenderer>())
    Switch(r->isVisible());
}

void VisibilitySwitch::OnBecameVisible() {
  Switch(true);
}

void VisibilitySwitch::OnBecameInvisible() {
  Switch(false);
}

void VisibilitySwitch::Switch(bool on) {
  // The visibility pass may report an object built this frame before its Start.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.get()) a->SetEnabled(on);
}

}  // namespace deepfin
