// The world-time service's reply: any bytes are read as JSON, and a `datetime` found there
// through the exact pattern, without a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "profile/DateText.h"
#include "profile/TimeResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  if (auto reply = deepfin::TimeResponse::Read(body))
    deepfin::DateText::ParseServer(reply->datetime);
  deepfin::DateText::ParseServer(body);
  return 0;
}
