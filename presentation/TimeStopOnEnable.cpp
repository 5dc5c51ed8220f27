#include "presentation/TimeStopOnEnable.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace deepfin {

void TimeStopOnEnable::OnEnable() {
  auto& stops = shownStops_.Of(engine());
  std::erase_if(stops, [](const engine::Ref<TimeStopOnEnable>& r) { return !r; });
  tempScale = engine().time().timeScale;
  engine().time().timeScale = 0;
  stops.emplace_back(this);
}

void TimeStopOnEnable::OnDisable() {
  auto& stops = shownStops_.Of(engine());
  std::erase_if(stops, [](const engine::Ref<TimeStopOnEnable>& r) { return !r; });
  auto self = std::find(stops.begin(), stops.end(), this);
  const bool oldest = self == stops.begin();
  if (self != stops.end()) stops.erase(self);
  if (stops.empty()) {
    engine().time().timeScale = tempScale;
    return;
  }
  // Another panel is still shown: the game stays frozen. The next panel now holds the scale
  // from before the first one was shown.
  if (oldest) stops.front()->tempScale = tempScale;
  engine().time().timeScale = 0;
}

}  // namespace deepfin
