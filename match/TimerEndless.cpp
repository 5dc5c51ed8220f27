/*
 * Adds each frame's deltaTime to a running total and rewrites the text with the fraction cut, so
 * 59.9 reads 59.
 */
#include "match/TimerEndless.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace deepfin {

void TimerEndless::Start() {
  if (!timerTxt) timerTxt = GetComponentInChildren<engine::Text>();
}

void TimerEndless::Update() {
  timerValue += engine().time().deltaTime;
  if (engine::Text* t = timerTxt.get())
    t->text = "Timer:" + std::to_string(static_cast<int>(timerValue));
}

}  // namespace deepfin
