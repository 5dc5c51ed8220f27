#include "profile/StoredValues.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "engine/core/EngineStatic.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"

namespace deepfin {
namespace {

constexpr int kStoredMax = std::numeric_limits<int>::max();

struct StoredRange {
  const char* key;
  int lo, hi;
};

// What play can reach for every number the game reads from the profile and computes with.
// Sums saturate at the int range, so the upper bounds are the int range unless the rule of the
// key keeps it lower.
constexpr StoredRange kStoredRanges[] = {
    {Constants::coinsPref, 0, kStoredMax},
    {Constants::gemsPref, 0, kStoredMax},
    {Constants::xpPref, 0, kStoredMax},
    {Constants::passXPPref, 0, kStoredMax},
    // 10 on the first run and only raised; from 1 so the upgrade always costs something.
    {Constants::playerLevel, 1, kStoredMax},
    {Constants::gameLevelPref, 0, kStoredMax},
    {Constants::gamesWonPref, 0, kStoredMax},
    {Constants::gamesLostPref, 0, kStoredMax},
    {Constants::levelsPlayedPref, 0, 2},  // cycles 0, 1, 2
    {Constants::userSessionPref, 0, kStoredMax},
    {Constants::ioTimePref, 0, kStoredMax},
    {Constants::swordTimePref, 0, kStoredMax},
    {Constants::rewardFishProgressPref, 0, 100},  // percent, stored capped at 100
};

const StoredRange* RangeOf(std::string_view key) {
  for (const StoredRange& r : kStoredRanges)
    if (key == r.key) return &r;
  return nullptr;
}

}  // namespace

int ReadStoredInt(const engine::ProfileStore& store, std::string_view key, int lo, int hi) {
  const int stored = store.GetInt(key);
  const int value = std::clamp(stored, lo, hi);
  if (value != stored) {
    // Each key is reported once a game; the profile commands, with no engine, report each read.
    static const engine::EngineStatic<std::set<std::string, std::less<>>> warned;
    engine::Engine* e = engine::Engine::Current();
    if (!e || warned.Of(*e).insert(std::string(key)).second)
      spdlog::warn("profile: \"{}\" holds {}, outside {} to {}; read as {}", key, stored, lo, hi,
                   value);
  }
  return value;
}

int ReadStoredInt(const engine::ProfileStore& store, std::string_view key) {
  const StoredRange* r = RangeOf(key);
  return r ? ReadStoredInt(store, key, r->lo, r->hi) : store.GetInt(key);
}

int AddToStoredInt(engine::ProfileStore& store, std::string_view key, std::int64_t amount) {
  const StoredRange* r = RangeOf(key);
  int sum = SaturatingAdd(ReadStoredInt(store, key), amount);
  if (r) sum = std::clamp(sum, r->lo, r->hi);
  store.SetInt(key, sum);
  return sum;
}

int SaturateToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int SaturatingAdd(std::int64_t a, std::int64_t b) {
  return SaturateToInt(a + b);
}

int TimedModeSeconds(const engine::ProfileStore& store, bool sword) {
  const int extra = ReadStoredInt(store, sword ? Constants::swordTimePref : Constants::ioTimePref);
  const int base = sword ? Constants::swordBaseTime : Constants::ioBaseTime;
  return std::min(SaturatingAdd(base, extra), kMaxTimedModeSeconds);
}

}  // namespace deepfin
