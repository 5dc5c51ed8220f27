#include "arena/LevelText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace deepfin {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(LevelText, ReadsWholeUpTo999AndCompactFrom1000) {
  const struct {
    float level;
    const char* text;
  } cases[] = {
      {0, "0"},
      {12.9f, "12"},  // truncated, not rounded
      {-0.5f, "0"},
      {999, "999"},
      {999.99f, "999"},
      {1000, "1K"},
      {1099, "1K"},
      {1100, "1.1K"},
      {12345, "12.3K"},
      {99999, "99.9K"},
      {123456, "123K"},
      {999999, "999K"},
      {1e6f, "1M"},
      {4.5e6f, "4.5M"},
      {6.7e9f, "6.7B"},
      {2147483647.0f, "2.1B"},  // where a whole-number label used to stop
      {1e12f, "1T"},
      {8.9e12f, "8.9T"},  // its float is a little below 8.9e12, its digits are not
      {9.99e14f, "999T"},
      {1e15f, "1e15"},
      {1.23e16f, "1.2e16"},
      {1e30f, "1e30"},
      {kMax, "3.4e38"},
      {-5000, "-5K"},
      {kNaN, "0"},
      {kInf, "\u221E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(LevelText(c.level), c.text);
  }
}

// Reads a label back: the number it shows, and the step of its last digit.
std::pair<double, double> ReadBack(const std::string& text) {
  const std::size_t e = text.find('e');
  const std::string mantissa =
      text.substr(0, e != std::string::npos ? e : text.find_first_of("KMBT"));
  int power = 0;
  if (e != std::string::npos) power = std::stoi(text.substr(e + 1));
  if (text.back() == 'K') power = 3;
  if (text.back() == 'M') power = 6;
  if (text.back() == 'B') power = 9;
  if (text.back() == 'T') power = 12;
  const int decimals = mantissa.find('.') != std::string::npos ? 1 : 0;
  return {std::stod(mantissa) * std::pow(10.0, power), std::pow(10.0, power - decimals)};
}

TEST(LevelText, NeverShowsMoreThanTheLevelNorLessByADigit) {
  // Levels across the whole float range, a few per power of ten.
  for (double level = 1; level < kMax / 1.37; level *= 1.37) {
    const float f = static_cast<float>(level);
    const std::string text = LevelText(f);
    SCOPED_TRACE(text);
    ASSERT_LE(text.size(), 7u) << "fits a label";
    const auto [shown, step] = ReadBack(text);
    EXPECT_LE(shown, static_cast<double>(f) * (1 + 1e-6)) << f;
    EXPECT_GT(shown, static_cast<double>(f) * (1 - 1e-6) - step) << f;
  }
}

TEST(LevelText, SafeLevelKeepsLevelsFinite) {
  const struct {
    float value, fallback, expected;
  } cases[] = {
      {12.5f, 3, 12.5f}, {kInf, 3, kMax}, {-kInf, 3, -kMax}, {kNaN, 3, 3}, {kNaN, kNaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeLevel(c.value, c.fallback), c.expected);
}

}  // namespace
}  // namespace deepfin
