/*
 * Turns the player's consent answer into a one-key JSON record and back. Reading has three
 * outcomes: a missing file gives None, a well-formed record gives Granted or Denied, and the rest
 * gives nullopt with `error` filled in. The writer takes its word from ConsentAnswerName and the
 * reader compares with the same words, so the two must change together.
 */
#include "engine/platform/ConsentRecord.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/RecordFile.h"

namespace engine {

const char* ConsentAnswerName(ConsentAnswer answer) {
  switch (answer) {
    case ConsentAnswer::Granted:
      return "granted";
    case ConsentAnswer::Denied:
      return "denied";
    case ConsentAnswer::None:
      break;
  }
  return "not asked";
}

std::optional<ConsentAnswer> ReadConsentRecord(const std::filesystem::path& file,
                                               std::string& error) {
  const RecordText record = ReadRecordFile(file);
  if (record.found == RecordText::Found::None) return ConsentAnswer::None;
  if (record.found == RecordText::Found::Unusable) {
    error = record.error;
    return std::nullopt;
  }
  // With exceptions off, bad JSON parses to a discarded value that is not an object, so a damaged
  // file ends in the same error as a missing key.
  const auto json = nlohmann::json::parse(record.text, nullptr, false);
  const std::string answer =
      json.is_object() && json.contains("consent") && json["consent"].is_string()
          ? json["consent"].get<std::string>()
          : std::string();
  if (answer == "granted") return ConsentAnswer::Granted;
  if (answer == "denied") return ConsentAnswer::Denied;
  error = file.string() + " is not a consent record";
  return std::nullopt;
}

bool WriteConsentRecord(const std::filesystem::path& file, ConsentAnswer answer,
                        std::string& error) {
  if (answer == ConsentAnswer::None) {
    std::error_code ec;
    // Removing a file that does not exist leaves `ec` clear, so clearing an absent record
    // succeeds.
    std::filesystem::remove(file, ec);
    if (ec) error = "cannot remove " + file.string() + ": " + ec.message();
    return !ec;
  }
  return WriteRecordFile(file, nlohmann::json{{"consent", ConsentAnswerName(answer)}}.dump() + "\n",
                         error);
}

}  // namespace engine
