#pragma once
// The free-memory query behind the video service's thresholds and the offline rule. The static
// members do the work; a MemoryCheck behaviour only writes the free memory to the log when it
// starts.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"

namespace deepfin {

class MemoryCheck : public engine::Behaviour {
 public:
  // Bytes available at the last query that succeeded.
  static inline const engine::EngineStatic<std::int64_t> availableRam{0};

  // Available memory in megabytes (of 2^20 bytes), or 0 when the query fails (logged).
  static float GetFreeRam();
  // True when at least `value` megabytes are free, or when the memory cannot be measured: a
  // failed query counts as enough.
  static bool CheckForRam(float value);

 protected:
  void Start() override;
};

}  // namespace deepfin
