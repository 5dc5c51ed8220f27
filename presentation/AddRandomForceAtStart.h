#pragma once
// On its first frame gives its physics body one push in a random direction.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

namespace deepfin {

class AddRandomForceAtStart : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody2D> rb;  // found by Start
  // Lowest and highest impulse per axis, kg * units / s; x and y are drawn apart.
  engine::Vec2 power{-20, 20};

 protected:
  void Start() override;
  void ResetForReuse() override { rb = nullptr; }
};

}  // namespace deepfin
