#pragma once
// The match scene's interface hub: the HUD and its controls, pause and resume, leaving or
// restarting the match, and the revive.

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Slider;
class Image;
class RectTransform;
}  // namespace engine

namespace deepfin {

class CompletePanel;
class TimerIO;
class FixedJoystick;

class UiManager : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<UiManager>> instance;

  engine::Ref<engine::GameObject> gameOverPanel;  // Tap's loss panel
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::GameObject> hudPanel;
  // IO: the offer of the power-up start (the starting level x 10 for a video), up from the
  // player's starting level until its first steering input or the video's grant.
  engine::Ref<engine::GameObject> PowerPopUp3x;
  engine::Ref<engine::GameObject> ioModesUI;    // arena controls and HUD elements
  engine::Ref<engine::GameObject> revivePanel;  // revive for a video
  engine::Ref<engine::GameObject> freeRevivePanel;
  engine::Ref<engine::GameObject> charmRevivePanel;  // second chance
  engine::Ref<engine::GameObject> levelsTut_1;
  engine::Ref<engine::GameObject> levelsTut_2;
  engine::Ref<engine::GameObject> ioTut;
  // "Steer to start": up from the arena set-up until the match clock starts.
  engine::Ref<engine::GameObject> steerHint;
  engine::Ref<engine::GameObject> ioControls;  // the on-screen stick and boost, phones only
  engine::Ref<engine::GameObject> endlessTimerObj;
  engine::Ref<engine::GameObject> doubleRewardBtn;
  engine::Ref<TimerIO> timer;
  engine::Ref<engine::Slider> boostSlider;
  engine::Ref<engine::Image> boostBtnImg;
  engine::Ref<FixedJoystick> joystick;
  engine::Ref<engine::GameObject> multiKillNotifications;  // child n: a streak of n + 2 kills
  engine::Ref<engine::RectTransform> moveJoyStick;
  engine::Ref<engine::RectTransform> boostBtn;
  engine::Ref<CompletePanel> completePanel;

  // Button handlers.
  void PauseBtn();
  void Resume();
  void HomeBtn();
  void Restart();
  void Next();
  void ContinueBtn();
  void BoostBtn(int speed);
  // Hides the IO hints and shows the clock of the mode (countdown in IO and Sword, count-up in
  // the unlimited modes). The on-screen stick calls it at its first touch; with the keyboard
  // or a gamepad the set-up calls it at the first steering input. Until then the player's
  // fish stays still and immune and the clock does not run, so nobody wins by waiting.
  void TapToPlayIO();

  // The revive: kills the Tap killer and takes its level, closes the panel that asked, and
  // brings the player back. Failures are logged and the game goes on.
  void Continue();
  int revives = 0;  // revives taken in this match

 protected:
  void Awake() override;
  void Start() override;
  // The window losing the focus pauses a running match (the pause panel), so play goes on only
  // when the player resumes it. A video taking the focus does not: the game stands still
  // while it plays and runs again after it.
  void OnApplicationFocus(bool hasFocus) override;

 private:
  // Play is on: the HUD is up, nothing has stopped the time, the match has not ended.
  bool Playing() const;
  engine::Sequence MatchSetUp();
  // Desktop controls: waits for the first steering input, then TapToPlayIO.
  engine::Sequence FirstSteer();
  engine::Sequence PowerOffer();
  bool clockStarted_ = false;  // TapToPlayIO has run
};

}  // namespace deepfin
