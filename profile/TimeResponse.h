#pragma once
// The part of the world-time service's JSON reply the server clock reads.

#include <optional>
#include <string>
#include <string_view>

namespace deepfin {

struct TimeResponse {
  // The current time with six fractional digits and an offset, e.g.
  // "2024-03-05T07:08:09.000000+00:00"; checked by DateText::ParseServer, not here.
  std::string datetime;

  // nullopt unless `body` is a JSON object with a string member "datetime"; other members are
  // ignored.
  static std::optional<TimeResponse> Read(std::string_view body);
};

}  // namespace deepfin
