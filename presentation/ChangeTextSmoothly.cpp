#include "presentation/ChangeTextSmoothly.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace deepfin {

void ChangeTextSmoothly::Start() {
  if (!text) text = GetComponent<engine::Text>();
  StartSequence(Count());
}

engine::Sequence ChangeTextSmoothly::Count() {
  while (speed < 1) {
    speed += engine().time().deltaTime;
    Write(static_cast<float>(startingValue) +
          static_cast<float>(finalValue - startingValue) * std::min(speed, 1.0f));
    if (speed >= 1) co_return;
    co_await engine::NextFrame();
  }
  // Already complete in the scene: still show where the count ends.
  Write(static_cast<float>(finalValue));
}

void ChangeTextSmoothly::Write(float value) {
  engine::Text* t = text.get();
  if (!t) return;
  // Shortest form that reads back as the same float: "12.5", "100".
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  t->text.assign(buf, ec == std::errc{} ? end : buf);
}

}  // namespace deepfin
