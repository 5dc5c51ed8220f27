#pragma once
// Dates kept in the profile as text ("yyyy-MM-dd HH:mm:ss").

#include <optional>
#include <string_view>

#include "engine/platform/DeviceClock.h"

namespace engine {
class ProfileStore;
}

namespace deepfin {

// The date under `key`. Missing: nullopt. A text that cannot be read back, or a date more than
// a day after `now` (a clock that was set far ahead, a hand-edited value), is logged as a warning
// and reads as missing, so the caller behaves as on a first visit.
std::optional<engine::DateTime> ReadStoredDate(const engine::ProfileStore& store,
                                               std::string_view key, engine::DateTime now);
void WriteStoredDate(engine::ProfileStore& store, std::string_view key, engine::DateTime t);

}  // namespace deepfin
