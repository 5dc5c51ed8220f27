#pragma once
// The second hint of the Tap level tutorial: 3 s of game time after the first hint appears,
// the tutorial counts as done ("LevelsTut" = 1) and the HUD's second hint (levelsTut_2)
// replaces the first.

#include "engine/core/Component.h"

namespace deepfin {

// Sits on the first hint's object, so it starts whenever that hint is shown.
class Tutorial : public engine::Behaviour {
 public:
  float secondHintSeconds = 4;  // real seconds the second hint stays up

 protected:
  void OnEnable() override;

 private:
  engine::Sequence SecondTutOn();
  engine::Sequence DelayTutOn();
};

}  // namespace deepfin
