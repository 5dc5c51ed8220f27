#pragma once
// The main menu's manager: the choices the menu hands to a match (statics that live as long as
// the app, memory only) and the panel switching of the menu scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "profile/Enums.h"

namespace engine {
class GameObject;
}

namespace deepfin {

class MenuManager : public engine::Behaviour {
 public:
  static inline engine::Ref<MenuManager> instance;
  static inline int playerLevel = 0;
  static inline int gameLevel = 0;
  static inline Modes modeSelected = Modes::IO;
  static inline DifficulltyLevel difficulltyLevel = DifficulltyLevel::Easy;
  // Set when the menu opens a match (a mode button or a mode's video); a match opened any other
  // way (the command line, another go from the results) takes the difficulty the menu would
  // set, and every match clears it.
  static inline bool matchFromMenu = false;

  // The menu's panels (scene objects, any may be unset).
  engine::Ref<engine::GameObject> mainMenuPanel;
  engine::Ref<engine::GameObject> modeSelectionPanel;
  engine::Ref<engine::GameObject> shopPanel;
  engine::Ref<engine::GameObject> passPanel;

  // Main panel -> mode selection, under the loading cover.
  void PlayBtn();
  // 0 Tap, 1 IO, 2 Sword: remembers the mode, shows the loading cover and loads its scene. Any
  // other number remembers it and shows the cover, but loads nothing.
  void ModeSelect(int modeNum);
  // The endless arenas, for a watched video (nothing when no video is ready).
  void InfiniteIoTimeBtn();
  void infiniteSwordTimeBtn();
  // Undoes one step of the panel stack: mode selection, else shop, else pass.
  void Back();

  // The values of a new app run (tests start from here).
  static void ResetStatics() {
    instance = nullptr;
    playerLevel = 0;
    gameLevel = 0;
    modeSelected = Modes::IO;
    difficulltyLevel = DifficulltyLevel::Easy;
    matchFromMenu = false;
  }

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace deepfin
