/*
 * Turns its object with the target through world rotations, so differing parents do not matter.
 */
#include "presentation/FollowRotation.h"

#include "engine/core/Transform.h"

namespace deepfin {

void FollowRotation::Update() {
  if (engine::Transform* t = target.get()) transform().SetRotation(t->rotation());
}

}  // namespace deepfin
