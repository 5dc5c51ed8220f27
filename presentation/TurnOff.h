#pragma once
// Deactivates its object once it has been shown for more than `time` real seconds.

#include "engine/core/Component.h"

namespace deepfin {

class TurnOff : public engine::Behaviour {
 public:
  float time = 1;         // real seconds
  float currentTime = 0;  // real seconds since it was last shown

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace deepfin
