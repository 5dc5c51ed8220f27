#pragma once
// The match scene's interface hub: the HUD, the controls, the revive and results panels.
// For now it holds the references the arena and the match manager use; pause, revive and
// layout come with the full HUD.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Slider;
class Image;
}  // namespace engine

namespace deepfin {

class CompletePanel;
class TimerIO;
class FixedJoystick;

class UiManager : public engine::Behaviour {
 public:
  static inline engine::Ref<UiManager> instance;

  engine::Ref<engine::GameObject> hudPanel;
  engine::Ref<engine::GameObject> freeRevivePanel;
  engine::Ref<engine::GameObject> charmRevivePanel;
  engine::Ref<engine::GameObject> revivePanel;
  engine::Ref<engine::GameObject> gameOverPanel;
  engine::Ref<CompletePanel> completePanel;
  engine::Ref<TimerIO> timer;
  engine::Ref<engine::GameObject> multiKillNotifications;  // one child per streak length from 2
  engine::Ref<FixedJoystick> joystick;
  engine::Ref<engine::Slider> boostSlider;
  engine::Ref<engine::Image> boostBtnImg;
  engine::Ref<engine::GameObject> ioTut;
  engine::Ref<engine::GameObject> levelsTut_1;
  engine::Ref<engine::GameObject> matchClock;  // the timer's label, shown at the first touch

  // The first touch of an arena match: hides the IO tutorial and shows and starts the clock.
  void TapToPlayIO();

  static void ResetStatics() { instance = nullptr; }

 protected:
  void Awake() override;
};

}  // namespace deepfin
