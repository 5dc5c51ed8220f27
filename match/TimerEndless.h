#pragma once
// The count-up clock of the endless modes: game seconds survived, shown as "Timer:" and the
// whole seconds. It never ends a match.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class TimerEndless : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> timerTxt;  // the text on its object
  float timerValue = 0;                // seconds elapsed

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace deepfin
