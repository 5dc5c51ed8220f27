#pragma once
// Stored ints read within their meaning: the profile can hold anything (an old build, a hand
// edit), and the game must never do arithmetic that overflows or act on a value outside its
// range.

#include <cstdint>
#include <string_view>

namespace engine {
class ProfileStore;
}

namespace deepfin {

// The int under `key`, within [lo, hi]: a value outside is read as the nearest bound, with a
// warning logged once per key and run.
int ReadStoredInt(const engine::ProfileStore& store, std::string_view key, int lo, int hi);

// `v` saturated at the int range.
int SaturateToInt(std::int64_t v);
// a + b, saturated at the int range.
int SaturatingAdd(std::int64_t a, std::int64_t b);

// The length of a timed match in seconds: the base of the mode plus the extra time bought with
// videos ("IOTime" or "SwordTime", read from 0 up), at most kMaxTimedModeSeconds.
inline constexpr int kMaxTimedModeSeconds = 1000000000;  // exact as a float
int TimedModeSeconds(const engine::ProfileStore& store, bool sword);

}  // namespace deepfin
