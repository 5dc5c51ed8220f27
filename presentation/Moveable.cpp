#include "presentation/Moveable.h"

#include "engine/core/Transform.h"

namespace deepfin {

void Moveable::MoveToTarget(engine::Transform& target) {
  ++pulls;
  transform().SetPosition(target.position());
}

}  // namespace deepfin
