#pragma once
// The main menu's manager. For now: the choices the menu hands to a match, which live as long
// as the app (memory only).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "profile/Enums.h"

namespace deepfin {

class MenuManager : public engine::Behaviour {
 public:
  static inline engine::Ref<MenuManager> instance;
  static inline int playerLevel = 0;
  static inline int gameLevel = 0;
  static inline Modes modeSelected = Modes::IO;
  static inline DifficulltyLevel difficulltyLevel = DifficulltyLevel::Easy;

  // The values of a new app run (tests start from here).
  static void ResetStatics() {
    instance = nullptr;
    playerLevel = 0;
    gameLevel = 0;
    modeSelected = Modes::IO;
    difficulltyLevel = DifficulltyLevel::Easy;
  }
};

}  // namespace deepfin
