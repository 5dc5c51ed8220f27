#pragma once
// On its first frame its sprite renderer shows one of `enemies`, drawn uniformly.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace deepfin {

class RandomColor : public engine::Behaviour {
 public:
  std::vector<engine::Sprite> enemies;  // empty: the sprite is left as it is

 protected:
  void Start() override;
};

}  // namespace deepfin
