#pragma once
// The second hint of the Tap level tutorial: 3 s of game time after the first hint appears,
// the tutorial counts as done ("LevelsTut" = 1) and the second hint replaces the first.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace deepfin {

// Sits on the first hint's object, so it starts whenever that hint is shown.
class Tutorial : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> secondHint;
  float secondHintSeconds = 4;  // how long the second hint stays up

 protected:
  void OnEnable() override;

 private:
  engine::Sequence SecondTutOn();
  engine::Sequence DelayTutOn();
};

}  // namespace deepfin
