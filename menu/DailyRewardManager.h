#pragma once
// The daily-reward panel's manager. The menu finds the panel by this behaviour (even while the
// panel is hidden) to open it once a day.

#include "engine/core/Component.h"

namespace deepfin {

class DailyRewardManager : public engine::Behaviour {
 public:
  // Times the panel was opened in this scene.
  int timesOpened = 0;

 protected:
  void OnEnable() override { ++timesOpened; }
};

}  // namespace deepfin
