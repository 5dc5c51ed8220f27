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

// The int under `key` within what play can reach for that key (the table in StoredValues.cpp:
// balances, experience and match counts from 0 up, the player level from 1 up, ...), logged
// as above when clamped. A value play can reach reads exactly as stored; a key the table does
// not list (flags compared with fixed values, catalogue indices checked by their readers)
// reads as stored.
int ReadStoredInt(const engine::ProfileStore& store, std::string_view key);

// Adds `amount` to the int under `key` read as ReadStoredInt(store, key) does, stores the sum
// kept within the same range (a balance spent below 0 stays at 0, a count saturates at the
// largest int) and returns it.
int AddToStoredInt(engine::ProfileStore& store, std::string_view key, std::int64_t amount);

// `v` saturated at the int range.
int SaturateToInt(std::int64_t v);
// a + b, saturated at the int range.
int SaturatingAdd(std::int64_t a, std::int64_t b);

// The length of a timed match in seconds: the base of the mode plus the extra time bought with
// videos ("IOTime" or "SwordTime", read from 0 up), at most kMaxTimedModeSeconds.
inline constexpr int kMaxTimedModeSeconds = 1000000000;  // exact as a float
int TimedModeSeconds(const engine::ProfileStore& store, bool sword);

}  // namespace deepfin
