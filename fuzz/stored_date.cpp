// The dates kept in the profile (first login, last wheel spin, daily rewards): whatever text the
// profile holds reads as a date or as nothing, and a date read back writes the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "profile/DateText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto date = deepfin::DateText::Parse(text)) {
    if (deepfin::DateText::Format(*date) != text) std::abort();
    deepfin::DateText::Day(*date);
    deepfin::DateText::FormatIso(*date, std::chrono::hours{-14});
  }
  return 0;
}
