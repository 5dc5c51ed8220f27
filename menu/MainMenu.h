#pragma once
// The match difficulty the menu hands on: Medium for a player who has won more than lost, else
// Easy, set every time the menu opens.

#include "engine/core/Component.h"
#include "profile/Enums.h"

namespace engine {
class ProfileStore;
}

namespace deepfin {

class MainMenu : public engine::Behaviour {
 public:
  // What the menu sets from the profile's "GamesWon" and "GamesLost".
  static DifficulltyLevel DifficultyFor(const engine::ProfileStore& store);
  // A difficulty button: Hard for any non-zero value, Easy for 0.
  void SetDifficulty(int difficultyNum);

 protected:
  void Awake() override;
};

}  // namespace deepfin
