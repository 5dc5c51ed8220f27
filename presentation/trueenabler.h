#pragma once
// Each time its object is shown: hides it when the profile's int under `name` is 1 (a one-time
// offer already taken, say). A missing key leaves it shown.

#include <string>

#include "engine/core/Component.h"

namespace deepfin {

class trueenabler : public engine::Behaviour {
 public:
  std::string name;  // a profile key

 protected:
  void OnEnable() override;
};

}  // namespace deepfin
