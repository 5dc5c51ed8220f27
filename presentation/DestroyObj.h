#pragma once
// Destroys its object on request, for an animation's last frame or a button.

#include "engine/core/Component.h"

namespace deepfin {

class DestroyObj : public engine::Behaviour {
 public:
  // Takes effect at the end of the frame.
  void Destro();
};

}  // namespace deepfin
