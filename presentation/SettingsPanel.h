#pragma once
// The settings panel: sound effects, music, the side of the arena joystick and, where the
// platform has the switch, fullscreen (the platform's own state, not kept). Its static flags
// are what the rest of the game reads; the profile keeps the switches between runs under
// "Sound", "Music" and "isLeft" (1 on, 0 off; anything but 1 reads as off, and a missing key is
// written as 1 by StartingSettings).

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace deepfin {

class SettingsPanel : public engine::Behaviour {
 public:
  // All false until StartingSettings has run.
  static inline const engine::EngineStatic<bool> isSound{false};
  static inline const engine::EngineStatic<bool> isMusic{false};
  static inline const engine::EngineStatic<bool> isLeft{
      false};  // joystick on the left, boost button on the right

  // Shown or hidden to mirror the switches; any may be unset.
  engine::Ref<engine::GameObject> soundToggleOn;
  engine::Ref<engine::GameObject> soundToggleOff;
  engine::Ref<engine::GameObject> musicToggleOn;
  engine::Ref<engine::GameObject> musicToggleOff;
  engine::Ref<engine::GameObject> leftToggleOn;
  engine::Ref<engine::GameObject> leftToggleOff;
  engine::Ref<engine::GameObject> rightToggleOn;
  engine::Ref<engine::GameObject> rightToggleOff;
  // The fullscreen pair follows the platform's display, also when F11 switches it.
  engine::Ref<engine::GameObject> fullscreenToggleOn;
  engine::Ref<engine::GameObject> fullscreenToggleOff;

  // The main menu calls this when it starts: writes 1 for each missing key, loads the flags,
  // shows the toggles and, with music on, starts the music unless it already plays (music held
  // by the switch goes on from where it was).
  void StartingSettings();
  // Sound toggle button.
  void SoundChange();
  // Music toggle button: also holds SoundManager's loopSource (pause) or lets it go on from
  // where it was held (started from the top if it never played).
  void MusicChange();
  // The two layout buttons; the new side applies from the next match's set-up.
  void LayoutChange(bool left);
  // The fullscreen button: asks the platform's display for the other state.
  void FullscreenChange();

  // Hooks the panel's buttons to its handlers (any may be null). The handlers outlive neither
  // the panel nor the buttons.
  void Wire(engine::Button* sound, engine::Button* music, engine::Button* left,
            engine::Button* right, engine::Button* fullscreen = nullptr);

 protected:
  void Update() override;

 private:
  void ShowSound();
  void ShowMusic();
  void ShowLayout();
  void ShowFullscreen();
};

}  // namespace deepfin
