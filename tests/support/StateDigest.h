#pragma once
// The state of a match as the simulation plays it out, hashed: every fish's position, level and
// state, the pickups on the field, the player's counters and the match clock. Built from sorted
// records, so objects created in another order (but in the same places) give the same value.
// Two runs that give the same digests every second played the same match.

#include <bit>
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace deepfin::testing {

// FNV-1a over 64 bits, fed whole values.
class Fnv {
 public:
  void Add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ = (h_ ^ (v & 0xff)) * 1099511628211ull;
      v >>= 8;
    }
  }
  void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
  void Add(double d) { Add(std::bit_cast<std::uint64_t>(d)); }
  void Add(int i) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i))); }
  void Add(bool b) { Add(static_cast<std::uint64_t>(b)); }
  void Add(const std::string& s) {
    Add(static_cast<std::uint64_t>(s.size()));
    for (char c : s) Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

std::string Hex(std::uint64_t v);
std::uint64_t StateDigest(engine::Engine& e);

}  // namespace deepfin::testing
