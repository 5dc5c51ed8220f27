#pragma once
// The game's one seedable random source.
// Draw rules: a real draw Range(a, b) includes both ends; a whole-number draw Range(a, b)
// includes a and excludes b, runs from a down to b + 1 when a > b, and gives a when a == b.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void Seed(std::uint64_t seed) { gen_.seed(seed); }

  // Uniform real in [a, b] (or [b, a]); both ends can come up.
  float Range(float a, float b);
  // Uniform whole number: [a, b) when a < b, (b, a] when a > b, a when a == b.
  int Range(int a, int b);
  // Uniform real in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  std::mt19937_64& Generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
