#include "profile/Statics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "profile/Constants.h"

namespace deepfin {
namespace {

constexpr std::int64_t kLargestLevelInt = std::numeric_limits<int>::max();

// Experience for the `n` levels from `level` on, each at XpRequiredForLevel; level >= 0.
std::int64_t CostOfLevels(std::int64_t level, std::int64_t n) {
  constexpr std::int64_t a = Constants::playerLevelInterval;
  constexpr std::int64_t b = Constants::playerBaseXP;
  // The first level whose requirement saturates at the largest int.
  constexpr std::int64_t saturated = (kLargestLevelInt - b + a - 1) / a;
  const std::int64_t end = level + n;
  const std::int64_t plainEnd = std::min(end, saturated);
  std::int64_t cost = 0;
  if (plainEnd > level) {
    const std::int64_t count = plainEnd - level;
    // Sum of a x l + b over l in [level, plainEnd).
    cost += a * (count * (level + plainEnd - 1) / 2) + b * count;
  }
  const std::int64_t saturatedCount = end - std::max(level, saturated);
  if (saturatedCount > 0) cost += saturatedCount * kLargestLevelInt;
  return cost;
}

}  // namespace

int Statics::XpRequiredForLevel(int level) {
  const std::int64_t l = std::max(level, 0);
  const std::int64_t xp =
      static_cast<std::int64_t>(Constants::playerLevelInterval) * l + Constants::playerBaseXP;
  return static_cast<int>(std::min<std::int64_t>(xp, kLargestLevelInt));
}

Statics::LevelUp Statics::LevelsFromXP(int level, int xp) {
  const std::int64_t from = std::max(level, 0);
  if (xp <= 0) return {};
  // Every level costs at least playerBaseXP, and the level stops at the largest int.
  std::int64_t lo = 0;
  std::int64_t hi = std::min<std::int64_t>(xp / Constants::playerBaseXP, kLargestLevelInt - from);
  while (lo < hi) {  // the most levels whose cost fits in xp
    const std::int64_t mid = lo + (hi - lo + 1) / 2;
    if (CostOfLevels(from, mid) <= xp)
      lo = mid;
    else
      hi = mid - 1;
  }
  return {static_cast<int>(lo), static_cast<int>(CostOfLevels(from, lo))};
}

}  // namespace deepfin
