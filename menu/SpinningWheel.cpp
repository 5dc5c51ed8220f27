#include "menu/SpinningWheel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/RevealCard.h"
#include "menu/Spin_Slot.h"
#include "profile/Constants.h"
#include "profile/DateText.h"
#include "profile/StoredDate.h"
#include "services/AdsManager.h"

namespace deepfin {

void SpinningWheel::OnEnable() {
  CheckForFreeSpin();
  Resume();
}

void SpinningWheel::OnDisable() {
  // Deactivation stops the spin's sequence; the profile still says a spin is under way, so it
  // runs again when the panel opens.
  isSpinning = false;
}

void SpinningWheel::Resume() {
  if (isSpinning || currentRewardSlot) return;
  engine::ProfileStore& s = engine().store();
  if (!s.HasKey(Constants::wheelRewardWaitingPref)) {
    ShowReady();
    return;
  }
  const int waiting = s.GetInt(Constants::wheelRewardWaitingPref);
  if (waiting == -1) {
    StartSpin();
  } else if (waiting >= 0 && waiting < SlotCount() && slots[waiting]) {
    ShowResult(waiting);
    TurnDisc(static_cast<float>(waiting) * 360.0f / static_cast<float>(SlotCount()) - DiscAngle());
  } else {
    spdlog::warn("wheel: the waiting reward {} is not a slot of the wheel; dropped", waiting);
    s.DeleteKey(Constants::wheelRewardWaitingPref);
    ShowReady();
  }
}

void SpinningWheel::CheckForFreeSpin() {
  const engine::DateTime today = engine().platform().clock->LocalNow();
  const auto last = ReadStoredDate(engine().store(), Constants::lastWheelSpinDatePref);
  lastWheelSpinDate = last.value_or(DateText::MinDate());
  const bool free = !last || DateText::Day(*last) != DateText::Day(today);
  if (engine::Button* b = spinBtnFree.get()) b->interactable = free;
  onChanged.Invoke();
}

void SpinningWheel::SpinWheel(bool _isFree) {
  if (isSpinning || currentRewardSlot) return;
  if (_isFree) {
    const engine::Button* free = spinBtnFree.get();
    if (free && !free->interactable) return;
    WriteStoredDate(engine().store(), Constants::lastWheelSpinDatePref,
                    engine().platform().clock->LocalNow());
    StartSpin();
    return;
  }
  AdsManager* ads = AdsManager::instance.get();
  if (!ads || !ads->IsRewardedAvailable()) return;
  AdsManager::rewardType = RewardType::SpinWheel;
  ads->ShowRewarded();
}

void SpinningWheel::StartSpin() {
  if (isSpinning) return;
  // Only a grant can come while a result waits (the spin buttons are hidden then): pay it rather
  // than spin it away.
  if (currentRewardSlot) Claim();
  // Noted before anything moves, in the same frame as the free spin's date.
  engine().store().SetInt(Constants::wheelRewardWaitingPref, -1);
  if (!gameObject().activeInHierarchy()) {
    // Opening the panel takes the spin up (Resume); under a hidden menu it waits for the next
    // opening.
    gameObject().SetActive(true);
    return;
  }
  StartSequence(Spin());
}

engine::Sequence SpinningWheel::Spin() {
  engine::SetActive(closeBtn, false);
  isSpinning = true;
  currentSpinSpeed = engine().random().Range(kMinSpinSpeed, maxSpinSpeed);
  elapsedTime = 0;
  engine::SetActive(spinBtns, false);
  onChanged.Invoke();
  while (elapsedTime < spinDuration) {
    const float dt = engine().time().deltaTime;
    const float speed = currentSpinSpeed * (1 - engine::Clamp01(elapsedTime / spinDuration));
    TurnDisc(speed * dt);
    elapsedTime += dt;
    co_await engine::NextFrame();
  }
  isSpinning = false;
  DetermineResult(DiscAngle());
}

void SpinningWheel::DetermineResult(float angle) {
  const int count = SlotCount();
  if (count == 0) {
    spdlog::error("wheel: no slots to land on");
    engine().store().DeleteKey(Constants::wheelRewardWaitingPref);
    ShowReady();
    return;
  }
  if (!std::isfinite(angle)) {
    spdlog::warn("wheel: the disc's angle is not a number; taken as 0");
    angle = 0;
  }
  const float segment = 360.0f / static_cast<float>(count);
  float a = std::fmod(angle + segment * 0.5f, 360.0f);
  if (a < 0) a += 360;
  const int i = std::clamp(static_cast<int>(std::floor(a / segment)), 0, count - 1);
  if (!slots[i]) {
    spdlog::error("wheel: slot {} is gone", i);
    engine().store().DeleteKey(Constants::wheelRewardWaitingPref);
    ShowReady();
    return;
  }
  engine().store().SetInt(Constants::wheelRewardWaitingPref, i);
  ShowResult(i);
}

void SpinningWheel::Claim() {
  Spin_Slot* slot = currentRewardSlot.get();
  if (!slot) return;
  engine::SetActive(claimBtn, false);
  engine::SetActive(spinBtns, true);
  currentRewardSlot = nullptr;
  // The waiting mark goes in the same frame as the payment, so the profile's commit holds both
  // or neither.
  engine().store().DeleteKey(Constants::wheelRewardWaitingPref);
  const GrantResult paid = slot->reward.Claim(engine());
  CheckForFreeSpin();
  RevealCard::Reveal(slot->reward, paid);
}

float SpinningWheel::DiscAngle() const {
  const engine::GameObject* disc = spinWheel.get();
  if (!disc) return 0;
  const engine::Quat q = disc->transform().localRotation();
  float deg = 2 * std::atan2(q.z, q.w) * engine::kRad2Deg;
  deg = std::fmod(deg, 360.0f);
  if (deg < 0) deg += 360;
  // fmod of a tiny negative value can round up to 360.
  return deg >= 360 ? 0 : deg;
}

void SpinningWheel::TurnDisc(float degrees) {
  engine::GameObject* disc = spinWheel.get();
  if (!disc || degrees == 0) return;
  disc->transform().SetLocalRotation(engine::Quat::AroundZ(std::fmod(DiscAngle() + degrees, 360)));
}

void SpinningWheel::ShowReady() {
  engine::SetActive(claimBtn, false);
  engine::SetActive(spinBtns, true);
  engine::SetActive(closeBtn, true);
  onChanged.Invoke();
}

void SpinningWheel::ShowResult(int slot) {
  currentRewardSlot = slots[slot];
  engine::SetActive(spinBtns, false);
  engine::SetActive(claimBtn, true);
  engine::SetActive(closeBtn, true);
  onChanged.Invoke();
}

}  // namespace deepfin
