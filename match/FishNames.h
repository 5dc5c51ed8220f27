#pragma once
// The short, friendly names the arena's enemies wear on the leaderboard.

#include <cstdint>
#include <string>
#include <vector>

namespace deepfin {

class FishNames {
 public:
  // Every name, each a single short word.
  static const std::vector<std::string>& All();
  // The order a match hands the names out in: every index of All() once, shuffled by `seed`.
  static std::vector<int> Order(std::uint64_t seed);
  // The name for the n-th enemy of a match (from 0) under `order`: the names in that order,
  // then again with a number once they run out ("Coral 2").
  static std::string Nth(const std::vector<int>& order, int n);
};

}  // namespace deepfin
