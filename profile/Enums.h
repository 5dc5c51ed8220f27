/*
 * Gives the modes and grades fixed 32-bit values and groups modes by style and by unlimited play,
 * so one mode can pass several tests.
 */
#pragma once
// The game's shared enumerations.

#include <cstdint>

namespace deepfin {

enum class Modes : std::int32_t { Tap = 0, IO = 1, Sword = 2, UnlimitedIO = 3, UnlimitedSword = 4 };
enum class DifficulltyLevel : std::int32_t { Easy = 0, Medium = 1, Hard = 2, VeryHard = 3 };
enum class EnemyDifficulty : std::int32_t { easy = 0, mid = 1, bonus = 2 };
enum class DeviceCaliber : std::int32_t { lowDevice = 0, midDevice = 1, highDevice = 2 };

// Every mode but Tap.
inline bool IsArenaMode(Modes m) {
  // A mode added later counts as an arena mode unless excluded here.
  return m != Modes::Tap;
}
inline bool IsSwordMode(Modes m) {
  return m == Modes::Sword || m == Modes::UnlimitedSword;
}
inline bool IsIOMode(Modes m) {
  return m == Modes::IO || m == Modes::UnlimitedIO;
}
inline bool IsUnlimitedMode(Modes m) {
  return m == Modes::UnlimitedIO || m == Modes::UnlimitedSword;
}

}  // namespace deepfin
