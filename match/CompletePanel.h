#pragma once
// The results panel. For now it records that it was opened and how the match ended; paying
// out comes with the full results.

#include "engine/core/Component.h"

namespace deepfin {

class CompletePanel : public engine::Behaviour {
 public:
  bool opened = false;
  bool failed = false;
  // Opens (active) or closes the panel; hasFailed picks the failed state.
  void SetActive(bool active, bool hasFailed);
};

}  // namespace deepfin
