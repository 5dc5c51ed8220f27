#pragma once
// Reloads the active scene, for a retry button.

#include "engine/core/Component.h"

namespace deepfin {

class LoadNextScene : public engine::Behaviour {
 public:
  // Loads the active scene again by its build index, at the end of the frame.
  void NextScene();
};

}  // namespace deepfin
