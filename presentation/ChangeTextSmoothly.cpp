#include "presentation/ChangeTextSmoothly.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace deepfin {

void ChangeTextSmoothly::Start() {
  if (!text) text = GetComponent<engine::Text>();
  StartSequence(Count());
}

std::int64_t ChangeTextSmoothly::Current() const {
  if (speed >= 1) return finalValue;
  const double done = speed > 0 ? static_cast<double>(speed) : 0.0;  // NaN counts as 0
  // The span fits a double exactly, so a count of any ints lands on whole numbers.
  const double span = static_cast<double>(finalValue) - static_cast<double>(startingValue);
  return static_cast<std::int64_t>(startingValue) +
         static_cast<std::int64_t>(std::trunc(span * done));
}

engine::Sequence ChangeTextSmoothly::Count() {
  while (speed < 1) {
    speed += engine().time().deltaTime;
    Write();
    if (speed >= 1) co_return;
    co_await engine::NextFrame();
  }
  // Already complete in the scene: still show where the count ends.
  Write();
}

void ChangeTextSmoothly::Write() {
  if (engine::Text* t = text.get()) t->text = std::to_string(Current());
}

}  // namespace deepfin
