/*
 * Turns the rating prompt's state into a small JSON object and back, leaving the file handling to
 * RecordFile. Reading never fails towards the caller: a missing file gives the defaults, and
 * damaged content gives a record that keeps the prompt away.
 */
#include "engine/platform/ReviewRecord.h"

#include <spdlog/spdlog.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/platform/RecordFile.h"

namespace engine {

ReviewRecord ReadReviewRecord(const std::filesystem::path& file) {
  ReviewRecord r;
  const RecordText record = ReadRecordFile(file);
  if (record.found == RecordText::Found::None) return r;
  // With exceptions off, malformed text parses to a discarded value, and an unusable file gives a
  // null one. Neither is an object, so both end in the warning below.
  const auto json = record.found == RecordText::Found::Text
                        ? nlohmann::json::parse(record.text, nullptr, false)
                        : nlohmann::json();
  if (!json.is_object() || !json.contains("shown") || !json["shown"].is_boolean()) {
    spdlog::warn("review: {}; the prompt counts as shown",
                 record.found == RecordText::Found::Unusable
                     ? record.error
                     : file.string() + " is not a review record");
    r.shown = true;
    return r;
  }
  r.shown = json["shown"].get<bool>();
  if (json.contains("rating") && json["rating"].is_number_integer()) {
    const auto& stars = json["rating"];
    // Compared in the width it was parsed in, before narrowing: 4294967300 converted to a 32-bit
    // int first would become 4 and pass as a rating.
    const bool inRange = stars.is_number_unsigned()
                             ? stars.get<std::uint64_t>() <= 5
                             : stars.get<std::int64_t>() >= 0 && stars.get<std::int64_t>() <= 5;
    if (inRange) r.rating = stars.get<int>();
  }
  return r;
}

bool WriteReviewRecord(const std::filesystem::path& file, const ReviewRecord& record,
                       std::string& error) {
  // The rating is written unchecked; one outside 0 to 5 is dropped when read back.
  return WriteRecordFile(
      file, nlohmann::json{{"shown", record.shown}, {"rating", record.rating}}.dump() + "\n",
      error);
}

}  // namespace engine
