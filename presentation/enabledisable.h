#pragma once
// Each time its object is shown: hides it unless the profile's int under `name` is set (not 0),
// and hides it in the scene named `disableInScene`.

#include <string>

#include "engine/core/Component.h"

namespace deepfin {

class enabledisable : public engine::Behaviour {
 public:
  std::string name;            // a profile key; missing reads 0, which hides the object
  std::string disableInScene;  // empty: shown in every scene

 protected:
  void OnEnable() override;
};

}  // namespace deepfin
