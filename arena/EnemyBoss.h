#pragma once
// On a child of the boss: the effect shown when the boss loses.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace deepfin {

class EnemyBoss : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> deathEffect;

  // Shows deathEffect (nothing without one).
  void DeathEffect();
};

}  // namespace deepfin
