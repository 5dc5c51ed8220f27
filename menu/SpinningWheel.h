#pragma once
// The prize wheel: one free spin per calendar day on the device's clock, more for a video. A
// spin turns the disc counter-clockwise from a random start speed that falls linearly to zero
// over `spinDuration` game seconds (a time scale of 0 halts it); the slot that stops under the
// pointer waits until it is claimed.
//
// Panel states: ready (spin buttons shown, claim hidden) -> spinning (spin and close buttons
// hidden) -> result (claim and close shown, spin buttons hidden) -> ready after Claim(). A
// result outlives a closed panel and a reloaded menu: it is kept in the profile until the claim
// pays it, and a spin cut off before it landed (the menu left, the game killed) runs again the
// next time the panel opens.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/platform/DeviceClock.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace deepfin {

class Spin_Slot;

class SpinningWheel : public engine::Behaviour {
 public:
  // Lower bound of the random start speed, degrees per second.
  static constexpr float kMinSpinSpeed = 300;

  float spinDuration = 3;    // game seconds
  float maxSpinSpeed = 500;  // degrees per second; the start speed is drawn from [300, this]
  bool isSpinning = false;
  // The start speed of the current (or last) spin, degrees per second, and the game seconds it
  // has run.
  float currentSpinSpeed = 0;
  float elapsedTime = 0;

  // Scene objects (any may be unset).
  engine::Ref<engine::GameObject> claimBtn;
  // In wheel order: a disc rotation of i x 360 / SlotCount degrees brings slot i under the
  // pointer.
  std::vector<engine::Ref<Spin_Slot>> slots;
  engine::Ref<engine::GameObject> spinWheel;  // the disc; its rotation about the view axis turns
  engine::Ref<engine::GameObject> spinBtns;   // hidden while spinning and while a result waits
  engine::Ref<engine::GameObject> closeBtn;
  engine::Ref<engine::Button> spinBtnFree;

  // The result of the last spin until it is claimed; unset otherwise.
  engine::Ref<Spin_Slot> currentRewardSlot;
  // The last free spin as read back by CheckForFreeSpin(); the earliest date when none is
  // stored or the stored text cannot be read (the free spin is then available).
  engine::DateTime lastWheelSpinDate{};

  // Raised after every change the panel shows: a free-spin check, a spin starting, a result
  // landing, a claim.
  engine::Event<> onChanged;

  int SlotCount() const { return static_cast<int>(slots.size()); }
  // The spin buttons: the free one (true) stamps today and spins, the video one (false) asks
  // for a video whose reward spins. Nothing while a spin runs or a result waits, and the free
  // one also nothing while its button is not interactable.
  void SpinWheel(bool _isFree);
  // Starts a spin unless one is running (a second video reward during a spin is lost). Also
  // the video spin's grant: a result still waiting is claimed first, and a closed panel opens
  // to show the spin.
  void StartSpin();
  // Takes the slot under the pointer for a final disc angle in degrees: slot i owns
  // [i x segment - segment / 2, i x segment + segment / 2) modulo 360, a border going to the
  // higher slot. Then shows the claim and close buttons.
  void DetermineResult(float angle);
  // Pays the waiting result (once: without one it does nothing) and returns to ready.
  void Claim();
  // The free button is interactable exactly when the last free spin fell on another calendar
  // date than today on the device's local clock.
  void CheckForFreeSpin();
  // The disc's rotation about the view axis, degrees in [0, 360).
  float DiscAngle() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence Spin();
  void TurnDisc(float degrees);
  // Takes up what the profile says waits on the wheel, when nothing is under way in memory.
  void Resume();
  void ShowReady();
  void ShowResult(int slot);
};

}  // namespace deepfin
