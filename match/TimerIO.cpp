#include "match/TimerIO.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <string>
#include "engine/store/ProfileStore.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"

namespace deepfin {

void TimerIO::Start() {
  const engine::ProfileStore& s = engine().store();
  switch (MenuManager::modeSelected) {
    case Modes::IO:
      startTime = currentTime = static_cast<float>(TimedModeSeconds(s, false));
      break;
    case Modes::Sword:
      startTime = currentTime = static_cast<float>(TimedModeSeconds(s, true));
      break;
    default:
      currentTime = startTime;
      break;
  }
}

void TimerIO::Update() {
  if (!running) return;
  if (!timerTxt) timerTxt = GetComponentInChildren<engine::Text>();
  if (currentTime > 0) {
    currentTime -= engine().time().deltaTime;
    if (engine::Text* t = timerTxt.get())
      t->text = "Timer:" + std::to_string(static_cast<int>(std::max(0.0f, currentTime)));
    return;
  }
  currentTime = 0;
  if (engine::Text* t = timerTxt.get()) t->text = "Timer:0";
  running = false;
  SetEnabled(false);
  if (GameManager* gm = GameManager::instance.get()) gm->LevelComplete();
}

}  // namespace deepfin
