#pragma once
// The start-up scene: makes the profile and catalogue managers, then opens the first scene a
// second later.

#include <string>

#include "engine/core/Component.h"

namespace deepfin {

class Initializer : public engine::Behaviour {
 public:
  std::string nextScene;  // empty: the next scene in build order
  float delay = 1;        // real seconds

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence OpenNextScene();
};

}  // namespace deepfin
