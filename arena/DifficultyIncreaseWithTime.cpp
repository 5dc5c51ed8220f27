/*
 * Counts scaled frame time down and, each time the timer drops below zero, raises the difficulty
 * shared through MenuManager by one level.
 */
#include "arena/DifficultyIncreaseWithTime.h"

#include "engine/core/Engine.h"
#include "menu/MenuManager.h"

namespace deepfin {

void DifficultyIncreaseWithTime::Start() {
  timerValue = difficultyTimeInterval;
}

void DifficultyIncreaseWithTime::Update() {
  timerValue -= engine().time().deltaTime;
  if (timerValue >= 0) return;
  DifficulltyLevel& d = MenuManager::difficulltyLevel;
  if (d < DifficulltyLevel::VeryHard) d = static_cast<DifficulltyLevel>(static_cast<int>(d) + 1);
  // Tested after the raise, so the step that reaches VeryHard also ends the countdown.
  if (d >= DifficulltyLevel::VeryHard) {
    SetEnabled(false);  // for good: nothing switches it back on
    return;
  }
  timerValue = difficultyTimeInterval;
}

}  // namespace deepfin
