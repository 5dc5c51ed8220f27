#include "engine/core/Random.h"

namespace engine {

float Random::Range(float a, float b) {
  // 2^32 equally likely steps from 0 to 1 inclusive, so both ends are reachable.
  std::uint32_t bits = static_cast<std::uint32_t>(gen_() >> 32);
  double u = static_cast<double>(bits) / 4294967295.0;
  return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * u);
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (a < b) {
    std::uniform_int_distribution<std::int64_t> d(a, static_cast<std::int64_t>(b) - 1);
    return static_cast<int>(d(gen_));
  }
  std::uniform_int_distribution<std::int64_t> d(static_cast<std::int64_t>(b) + 1, a);
  return static_cast<int>(d(gen_));
}

}  // namespace engine
