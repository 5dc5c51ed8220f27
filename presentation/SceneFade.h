#pragma once
// A scene's opening: a veil in the loading cover's colour over the whole screen that clears once
// the cover has gone, over `seconds` of real time (the time scale may be 0), and then ends its
// transition (TransitionScript on the same object removes it). It takes no pointer, so nothing
// waits on it.

#include "engine/core/Component.h"

namespace deepfin {

class SceneFade : public engine::Behaviour {
 public:
  float seconds = 0.35f;  // real seconds of the fade

 protected:
  void Start() override;

 private:
  engine::Sequence Fade();
};

}  // namespace deepfin
