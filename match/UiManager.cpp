#include "match/UiManager.h"

#include "engine/core/GameObject.h"
#include "match/TimerIO.h"
#include "menu/MenuManager.h"

namespace deepfin {

void UiManager::Awake() {
  instance = this;
}

void UiManager::TapToPlayIO() {
  if (engine::GameObject* tut = ioTut.get()) tut->SetActive(false);
  const Modes mode = MenuManager::modeSelected;
  if (mode != Modes::IO && mode != Modes::Sword) return;
  if (engine::GameObject* clock = matchClock.get()) clock->SetActive(true);
  if (TimerIO* t = timer.get()) {
    t->gameObject().SetActive(true);
    t->StartClock();
  }
}

}  // namespace deepfin
