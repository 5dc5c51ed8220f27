/*
 * Sets which arena layers collide: each pair from Fish to Bonus is switched off first, then six
 * pairs are switched on, so a pair in that range not listed stays off.
 */
#include "arena/Layers.h"

namespace deepfin {

void ConfigureArenaLayers(engine::Physics2D& physics) {
  for (int a = Layers::Fish; a <= Layers::Bonus; ++a)
    for (int b = a; b <= Layers::Bonus; ++b) physics.SetLayerCollision(a, b, false);
  physics.SetLayerCollision(Layers::Fish, Layers::Fish, true);
  physics.SetLayerCollision(Layers::Fish, Layers::Player, true);
  physics.SetLayerCollision(Layers::Sword, Layers::Fish, true);
  physics.SetLayerCollision(Layers::Sword, Layers::Player, true);
  physics.SetLayerCollision(Layers::FoodSensor, Layers::Pickup, true);
  physics.SetLayerCollision(Layers::FoodSensor, Layers::Bonus, true);
}

}  // namespace deepfin
