#include "menu/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"

namespace deepfin {

DifficulltyLevel MainMenu::DifficultyFor(const engine::ProfileStore& store) {
  return ReadStoredInt(store, Constants::gamesWonPref) >
                 ReadStoredInt(store, Constants::gamesLostPref)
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
