#include "arena/Layers.h"

namespace deepfin {

void ConfigureArenaLayers(engine::Physics2D& physics) {
  using namespace Layers;
  for (int a = Fish; a <= Bonus; ++a)
    for (int b = a; b <= Bonus; ++b) physics.SetLayerCollision(a, b, false);
  physics.SetLayerCollision(Fish, Fish, true);
  physics.SetLayerCollision(Fish, Player, true);
  physics.SetLayerCollision(Sword, Fish, true);
  physics.SetLayerCollision(Sword, Player, true);
  physics.SetLayerCollision(FoodSensor, Pickup, true);
  physics.SetLayerCollision(FoodSensor, Bonus, true);
}

}  // namespace deepfin
