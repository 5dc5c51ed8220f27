/*
 * Hands out enemy names without storing any per match: Order shuffles the indexes of All from a
 * seed, and Nth looks a name up through that order. The caller keeps the order and passes it back
 * for each lookup.
 */
#include "match/FishNames.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace deepfin {

const std::vector<std::string>& FishNames::All() {
  static const std::vector<std::string> names = {
      "Bubbles", "Finley", "Coral",  "Splash",  "Pebble",  "Ripple",  "Sunny",  "Kelp",
      "Minnow",  "Guppy",  "Shelly", "Pearl",   "Sandy",   "Misty",   "Goby",   "Skipper",
      "Puffy",   "Scales", "Tide",   "Biscuit", "Noodle",  "Pickle",  "Mango",  "Ziggy",
      "Zippy",   "Dash",   "Squirt", "Indigo",  "Flick",   "Nibbles", "Gilly",  "Salty",
      "Drift",   "Pip",    "Mochi",  "Tango",   "Sprat",   "Jelly",   "Perch",  "Wiggles",
      "Marble",  "Sprout", "Doodle", "Zest",    "Taffy",   "Olive",   "Button", "Shrimpy",
      "Reef",    "Lagoon", "Paddle", "Comet",   "Glimmer", "Twirl",   "Fizz",   "Snorkel"};
  return names;
}

std::vector<int> FishNames::Order(std::uint64_t seed) {
  std::vector<int> order(All().size());
  std::iota(order.begin(), order.end(), 0);
  // Our own Fisher-Yates over our own draws, so a seed gives the same names on every
  // standard library.
  std::mt19937_64 g(seed);
  // Each draw picks from the i slots not yet settled, slot i - 1 included, so every index stays in
  // the list exactly once.
  for (std::size_t i = order.size(); i > 1; --i) {
    const std::size_t j = static_cast<std::size_t>(g() % i);
    std::swap(order[i - 1], order[j]);
  }
  return order;
}

std::string FishNames::Nth(const std::vector<int>& order, int n) {
  if (order.empty() || n < 0) return "Fish";
  const int size = static_cast<int>(order.size());
  const std::string& name =
      All()[static_cast<std::size_t>(order[static_cast<std::size_t>(n % size)])];
  // With 56 names, n = 57 takes the second name in the order and round 1, so it ends in " 2".
  const int round = n / size;
  return round == 0 ? name : name + " " + std::to_string(round + 1);
}

}  // namespace deepfin
