/*
 * Computes a level's experience cost in 64-bit arithmetic, so a huge level cannot overflow before
 * the result is capped to int.
 */
#include "profile/Statics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "profile/Constants.h"

namespace deepfin {

int Statics::XpRequiredForLevel(int level) {
  const std::int64_t l = std::max(level, 0);
  const std::int64_t xp =
      static_cast<std::int64_t>(Constants::playerLevelInterval) * l + Constants::playerBaseXP;
  return static_cast<int>(std::min<std::int64_t>(xp, std::numeric_limits<int>::max()));
}

}  // namespace deepfin
