#pragma once
// The desktop consent service's record in the data folder (`consent.json`): the player's
// answer, {"consent": "granted"} or {"consent": "denied"}; no file means not asked yet.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class ConsentAnswer { None, Granted, Denied };

// The answer kept in `file`: None when there is no record. nullopt (with `error`) when the
// record cannot be read or is not one of ours.
std::optional<ConsentAnswer> ReadConsentRecord(const std::filesystem::path& file,
                                               std::string& error);
// Replaces the record (None removes it); false with `error` when it cannot.
bool WriteConsentRecord(const std::filesystem::path& file, ConsentAnswer answer,
                        std::string& error);
const char* ConsentAnswerName(ConsentAnswer answer);  // "granted", "denied", "not asked"

}  // namespace engine
