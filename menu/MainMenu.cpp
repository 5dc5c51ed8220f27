#include "menu/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"

namespace deepfin {

DifficulltyLevel MainMenu::DifficultyFor(const engine::ProfileStore& store) {
  return store.GetInt(Constants::gamesWonPref) > store.GetInt(Constants::gamesLostPref)
             ? DifficulltyLevel::Medium
             : DifficulltyLevel::Easy;
}

void MainMenu::SetDifficulty(int difficultyNum) {
  MenuManager::difficulltyLevel =
      difficultyNum != 0 ? DifficulltyLevel::Hard : DifficulltyLevel::Easy;
}

// Awake rather than Start: the menu's own opening steps and a mode pressed on its first frame
// see the difficulty already set.
void MainMenu::Awake() {
  MenuManager::difficulltyLevel = DifficultyFor(engine().store());
}

}  // namespace deepfin
