/*
 * Ends a reveal by giving the sprite found through its parents sorting order 1, then destroying
 * `temp` and its own object.
 */
#include "presentation/TransitionScript.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

void TransitionScript::TransitionEnd() {
  if (engine::SpriteRenderer* r = GetComponentInParent<engine::SpriteRenderer>())
    r->sortingOrder = 1;
  if (engine::GameObject* t = temp.get()) engine().Destroy(t);
  engine().Destroy(&gameObject());
}

}  // namespace deepfin
