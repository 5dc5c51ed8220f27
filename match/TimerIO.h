#pragma once
// The match clock. Counts down from its start value in the timed modes once started; for now
// the full timer panel is not built, only what the match manager reads.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class TimerIO : public engine::Behaviour {
 public:
  float startTime = 90;    // seconds
  float currentTime = 90;  // seconds left
  bool running = false;
  engine::Ref<engine::Text>
      timerTxt;  // "Timer:" and the whole seconds left; the text on its object

  void StartClock() { running = true; }
  // Seconds elapsed: the start value minus the current value.
  float GetTimeSpent() const { return startTime - currentTime; }

 protected:
  // IO: "IOTime" + ioBaseTime seconds; Sword: "SwordTime" + swordBaseTime; other modes keep
  // startTime.
  void Start() override;
  // Counts down while running; at 0 the match is complete and the clock switches itself off.
  void Update() override;
};

}  // namespace deepfin
