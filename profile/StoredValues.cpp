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

int SaturateToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int SaturatingAdd(std::int64_t a, std::int64_t b) {
  return SaturateToInt(a + b);
}

int TimedModeSeconds(const engine::ProfileStore& store, bool sword) {
  const int extra = ReadStoredInt(store, sword ? Constants::swordTimePref : Constants::ioTimePref,
                                  0, std::numeric_limits<int>::max());
  const int base = sword ? Constants::swordBaseTime : Constants::ioBaseTime;
  return std::min(SaturatingAdd(base, extra), kMaxTimedModeSeconds);
}

}  // namespace deepfin
