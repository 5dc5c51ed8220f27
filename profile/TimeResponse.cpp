/*
 * Extracts the datetime text from a JSON reply without throwing on malformed input.
 */
#include "profile/TimeResponse.h"

#include <nlohmann/json.hpp>

namespace deepfin {

std::optional<TimeResponse> TimeResponse::Read(std::string_view body) {
  const nlohmann::json reply = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  // A parse failure yields a discarded value, which also fails this test.
  if (!reply.is_object()) return std::nullopt;
  const auto member = reply.find("datetime");
  if (member == reply.end() || !member->is_string()) return std::nullopt;
  return TimeResponse{member->get<std::string>()};
}

}  // namespace deepfin
