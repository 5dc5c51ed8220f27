/*
 * Keeps dates in the profile store as text: DateText formats them on writing, and reading parses
 * and checks them.
 */
#include "profile/StoredDate.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "engine/store/ProfileStore.h"
#include "profile/DateText.h"

namespace deepfin {

std::optional<engine::DateTime> ReadStoredDate(const engine::ProfileStore& store,
                                               std::string_view key, engine::DateTime now) {
  if (!store.HasKey(key)) return std::nullopt;
  const std::string text = store.GetString(key);
  const auto date = DateText::Parse(text);
  if (!date) {
    spdlog::warn("profile: \"{}\" holds '{}', which is not a date; taken as missing", key, text);
    return std::nullopt;
  }
  // The slack lets a stored date run a little ahead of `now`: with now at 12:00 on the 5th, 12:00
  // on the 6th still passes and one second later does not.
  if (*date > now + std::chrono::hours{24}) {
    spdlog::warn("profile: \"{}\" holds {}, later than now ({}); taken as missing", key, text,
                 DateText::Format(now));
    return std::nullopt;
  }
  return date;
}

void WriteStoredDate(engine::ProfileStore& store, std::string_view key, engine::DateTime t) {
  store.SetString(key, DateText::Format(t));
}

}  // namespace deepfin
