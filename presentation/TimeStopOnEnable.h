#pragma once
// Freezes the game while its panel is shown: the time scale is 0 from its showing and goes back
// to what it was when the panel goes. Panels shown over each other may close in any order: the
// time scale is put back only when the last of them closes, to the value from before the first.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"

namespace deepfin {

class TimeStopOnEnable : public engine::Behaviour {
 public:
  float tempScale = 1;  // the time scale to put back

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Stoppers currently shown, oldest first.
  static inline const engine::EngineStatic<std::vector<engine::Ref<TimeStopOnEnable>>> shownStops_;
};

}  // namespace deepfin
