/*
 * Takes the countdown's length from the selected mode at Start, subtracts frame time while
 * running, and reports the win to GameManager at zero.
 */
#include "match/TimerIO.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"

namespace deepfin {

void TimerIO::Start() {
  if (!timerTxt) timerTxt = GetComponentInChildren<engine::Text>();
  const engine::ProfileStore& s = engine().store();
  switch (MenuManager::modeSelected) {
    case Modes::IO:
      // Both fields are set together so that GetTimeSpent begins at 0.
      startingValue = timerValue = static_cast<float>(TimedModeSeconds(s, false));
      break;
    case Modes::Sword:
      startingValue = timerValue = static_cast<float>(TimedModeSeconds(s, true));
      break;
    default:
      timerValue = startingValue;
      break;
  }
}

void TimerIO::Update() {
  if (!running) return;
  if (timerValue > 0) {
    timerValue -= engine().time().deltaTime;
    if (engine::Text* t = timerTxt.get())
      t->text = "Timer:" + std::to_string(static_cast<int>(std::max(0.0f, timerValue)));
    // The frame that crosses zero only draws 0; the win follows in the next Update.
    return;
  }
  // Drops the overshoot below zero, so GetTimeSpent equals startingValue when LevelComplete runs.
  timerValue = 0;
  if (engine::Text* t = timerTxt.get()) t->text = "Timer:0";
  running = false;
  SetEnabled(false);
  if (GameManager* gm = GameManager::instance.get()) gm->LevelComplete();
}

}  // namespace deepfin
