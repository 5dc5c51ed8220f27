#pragma once
// Holds its object at the world pose it had on its first frame, whatever its parent does (e.g. a
// label that must not turn with its fish). The pose is put back every frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace deepfin {

class FreezeRotation : public engine::Behaviour {
 public:
  engine::Quat rotation;  // world rotation on the first frame
  engine::Vec3 position;  // world position on the first frame

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace deepfin
