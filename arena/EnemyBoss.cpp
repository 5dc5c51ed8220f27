/*
 * Activates the referenced effect object; nothing here hides it again.
 */
#include "arena/EnemyBoss.h"

#include "engine/core/GameObject.h"

namespace deepfin {

void EnemyBoss::DeathEffect() {
  if (engine::GameObject* fx = deathEffect.get()) fx->SetActive(true);
}

}  // namespace deepfin
