#pragma once
// Dates kept in the profile as text ("yyyy-MM-dd HH:mm:ss").

#include <optional>
#include <string_view>

#include "engine/platform/DeviceClock.h"

namespace engine {
class ProfileStore;
}

namespace deepfin {

// The date under `key`. Missing: nullopt. A text that cannot be read back is logged as a
// warning and reads as missing, so the caller behaves as on a first visit. A date later than
// the clock reads as it stands: a clock moved back, or a move to a zone further west, must not
// start a calendar again; the callers wait for time to catch up with it.
std::optional<engine::DateTime> ReadStoredDate(const engine::ProfileStore& store,
                                               std::string_view key);
// Stores `t` under `key`. A date outside the years 1 to 9999, which the text form cannot hold,
// is refused with a warning and leaves the stored value as it was; false then.
bool WriteStoredDate(engine::ProfileStore& store, std::string_view key, engine::DateTime t);

}  // namespace deepfin
