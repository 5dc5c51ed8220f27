#include "menu/UnlockObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

namespace deepfin {
namespace {

float UnlockFraction(float percent) {
  // NaN reads as 0.
  return percent > 0 ? std::min(percent / 100.0f, 1.0f) : 0.0f;
}

}  // namespace

void UnlockObject::UnlockPercent(float _currentPercent, float _targetPercent) {
  currentPercent = UnlockFraction(_currentPercent);
  targetPercent = UnlockFraction(_targetPercent);
  if (running_) StopSequence(running_);
  running_ = 0;
  const bool canAnimate = gameObject().activeInHierarchy() && speed > 0;
  if (!(speed > 0)) spdlog::warn("unlock bar '{}': speed {} <= 0", gameObject().name(), speed);
  if (!canAnimate) {
    // A hidden bar cannot run its sequence; it still ends where it was asked to.
    if (fill)
      FinishFill();
    else
      FinishEmpty();
    return;
  }
  running_ = StartSequence(fill ? Fill() : Empty());
}

void UnlockObject::Show(float barValue, float shownValue) {
  if (engine::Image* img = fillImage.get()) img->fillAmount = barValue;
  // Whole percent, cut; the small margin keeps float steps such as 1 - 0.8 from reading 19.
  if (engine::Text* t = percentText.get())
    t->text = std::to_string(static_cast<int>(shownValue * 100 + 1e-3f)) + "%";
}

engine::Sequence UnlockObject::Fill() {
  float value = currentPercent;
  Show(value, value);
  while (value < targetPercent) {
    // Never past the target, so the read-out does not overshoot for a frame.
    value = std::min(value + engine().time().unscaledDeltaTime * speed, targetPercent);
    Show(value, value);
    co_await engine::NextFrame();
  }
  FinishFill();
}

void UnlockObject::FinishFill() {
  if (targetPercent >= 1) engine::SetActive(objectToUnlock, true);
  Show(targetPercent, targetPercent);
}

engine::Sequence UnlockObject::Empty() {
  const float start = 1 - currentPercent;
  const float target = 1 - targetPercent;
  float value = start;
  Show(value, 1 - value);
  while (value > target && value > 0) {
    value = std::max(value - engine().time().unscaledDeltaTime * speed, target);
    Show(value, 1 - value);
    co_await engine::NextFrame();
  }
  FinishEmpty();
}

void UnlockObject::FinishEmpty() {
  const float target = 1 - targetPercent;
  if (target <= 0) engine::SetActive(objectToUnlock, true);
  Show(target, 1 - target);
}

}  // namespace deepfin
