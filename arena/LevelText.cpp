#include "arena/LevelText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace deepfin {
namespace {

constexpr const char* kUnits[] = {"", "K", "M", "B", "T"};
constexpr int kLastUnit = 4;

// The shortest scientific form that reads back as `x` (x >= 0): "d[.ddd]e[+-]xx". Where the
// library has no floating-point to_chars (the browser build's), the first precision whose
// correctly rounded form reads back is the same text.
std::string ShortestScientific(float x) {
  char buffer[32];
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  if (ec != std::errc()) return {};
  return std::string(buffer, static_cast<std::size_t>(end - buffer));
#else
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(x));
    if (std::strtof(buffer, nullptr) == x) break;
  }
  return buffer;
#endif
}

}  // namespace

std::string LevelText(float level) {
  if (std::isnan(level)) return "0";
  if (std::isinf(level)) return level > 0 ? "\u221E" : "-\u221E";
  // The shortest scientific form that reads back as `level`: "d[.ddd]e[+-]xx".
  const std::string shortest = ShortestScientific(std::fabs(level));
  if (shortest.empty()) return "0";
  const std::string_view text(shortest);
  const std::size_t e = text.find('e');
  std::string digits;  // the significant digits, first one before the point
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  // Digit i (from 0) stands for 10^(exponent - i); missing digits are 0.
  auto digit = [&](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < digits.size() ? digits[i] : '0';
  };
  const bool negative = std::signbit(level);
  std::string out;
  if (exponent < 3) {
    // A whole number, truncated towards zero.
    for (int i = 0; i <= exponent; ++i) out += digit(i);
    if (out.empty()) out = "0";
  } else {
    const int unit = exponent / 3;
    const int whole = unit <= kLastUnit ? exponent - 3 * unit + 1 : 1;  // digits before the point
    for (int i = 0; i < whole; ++i) out += digit(i);
    // One decimal while it fits three digits, and only when it is not 0.
    if (whole < 3 && digit(whole) != '0') {
      out += '.';
      out += digit(whole);
    }
    if (unit <= kLastUnit)
      out += kUnits[unit];
    else
      out += "e" + std::to_string(exponent);
  }
  return negative && out != "0" ? "-" + out : out;
}

float SafeLevel(float value, float fallback) {
  constexpr float kMax = std::numeric_limits<float>::max();
  if (std::isnan(value)) return std::isfinite(fallback) ? fallback : 0.0f;
  if (value > kMax) return kMax;
  if (value < -kMax) return -kMax;
  return value;
}

}  // namespace deepfin
