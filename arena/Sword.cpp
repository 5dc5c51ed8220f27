#include "arena/Sword.h"

#include "engine/core/Transform.h"

namespace deepfin {

void Sword::SetCurrentLevel(int value) {
  currentLevel = value;
  transform().SetLocalScale(transform().localScale() + engine::Vec3::One() * (value * 0.05f));
}

}  // namespace deepfin
