/*
 * Moves dates between the profile and the game as text, with DateText::Parse as the test in both
 * directions, so a text that WriteStoredDate accepts is one ReadStoredDate can parse.
 */
#include "profile/StoredDate.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <string>

#include "engine/store/ProfileStore.h"
#include "profile/DateText.h"

namespace deepfin {

std::optional<engine::DateTime> ReadStoredDate(const engine::ProfileStore& store,
                                               std::string_view key) {
  if (!store.HasKey(key)) return std::nullopt;
  const std::string text = store.GetString(key);
  const auto date = DateText::Parse(text);
  if (!date) {
    spdlog::warn("profile: \"{}\" holds '{}', which is not a date; taken as missing", key, text);
    return std::nullopt;
  }
  return date;
}

bool WriteStoredDate(engine::ProfileStore& store, std::string_view key, engine::DateTime t) {
  const std::string text = DateText::Format(t);
  // The formatted text is parsed back before the store is touched, so a refusal keeps the earlier
  // date.
  if (!DateText::Parse(text)) {
    spdlog::warn("profile: {} cannot be kept under \"{}\" (years 1 to 9999 only); left as it was",
                 text, key);
    return false;
  }
  store.SetString(key, text);
  return true;
}

}  // namespace deepfin
