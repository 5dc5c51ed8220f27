#pragma once
// The countdown of the timed arena modes (IO and Sword). Surviving it wins the match. It counts
// only once started, and the match starts it at the player's first steering input, so a fish
// that is never steered never wins.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class TimerIO : public engine::Behaviour {
 public:
  engine::Ref<engine::Text>
      timerTxt;              // "Timer:" and the whole seconds left; the text on its object
  float timerValue = 90;     // seconds left
  float startingValue = 90;  // seconds at the start; kept as set outside IO and Sword
  bool running = false;      // started (StartClock); counts only while also active

  void StartClock() { running = true; }
  // Seconds elapsed: startingValue - timerValue.
  float GetTimeSpent() const { return startingValue - timerValue; }

 protected:
  // IO: "IOTime" + ioBaseTime seconds; Sword: "SwordTime" + swordBaseTime; other modes start
  // from startingValue.
  void Start() override;
  // Counts down while running; at 0 the match is complete and the clock switches itself off.
  void Update() override;
};

}  // namespace deepfin
