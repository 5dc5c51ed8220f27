/*
 * Converts between date-times and fixed-width text. Both parsers check the length, then share
 * ReadDateTime, which picks digits at fixed positions and leaves the calendar check to StartOfDay;
 * both formatters share Civil. Parse failures travel up as nullopt.
 */
#include "profile/DateText.h"

#include <cstdio>

namespace deepfin::DateText {
namespace {

using namespace std::chrono;
using engine::DateTime;

// Reads exactly `n` digits at `pos`, or -1.
int Digits(std::string_view s, size_t pos, size_t n) {
  // Checked first so the loop stays inside the text. The longest field read here is 6 digits,
  // which fits an int.
  if (pos + n > s.size()) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

bool Is(std::string_view s, size_t pos, char c) {
  return pos < s.size() && s[pos] == c;
}

// "yyyy-MM-dd?HH:mm:ss" at the start of `s`, with `separator` between date and time.
std::optional<DateTime> ReadDateTime(std::string_view s, char separator) {
  // A failed field gives -1, so all six can be read before one test rejects them.
  const int y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
  const int h = Digits(s, 11, 2), mi = Digits(s, 14, 2), se = Digits(s, 17, 2);
  // Year 0 fails here as well, while month and day 0 pass on to StartOfDay.
  if (y < 1 || mo < 0 || d < 0 || h < 0 || mi < 0 || se < 0) return std::nullopt;
  if (!Is(s, 4, '-') || !Is(s, 7, '-') || !Is(s, 10, separator) || !Is(s, 13, ':') ||
      !Is(s, 16, ':'))
    return std::nullopt;
  if (h > 23 || mi > 59 || se > 59) return std::nullopt;
  auto day = StartOfDay(y, mo, d);
  if (!day) return std::nullopt;
  return *day + hours{h} + minutes{mi} + seconds{se};
}

std::string Civil(DateTime t, char separator) {
  // Rounding down rather than towards zero keeps the time of day non-negative for dates before
  // 1970.
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<microseconds> tod{t - day};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u%c%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), separator,
                static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                static_cast<int>(tod.seconds().count()));
  return buf;
}

}  // namespace

engine::DateTime MinDate() {
  return sys_days{year{1} / 1 / 1};
}

std::string Format(engine::DateTime t) {
  return Civil(t, ' ');
}

std::optional<engine::DateTime> Parse(std::string_view text) {
  if (text.size() != 19) return std::nullopt;
  return ReadDateTime(text, ' ');
}

std::string FormatIso(engine::DateTime local, std::chrono::seconds offset) {
  const sys_seconds whole = floor<seconds>(local);
  // Microseconds times 10 give seven digits: 123456 becomes 1234560, printed as .1234560.
  const auto ticks = duration_cast<microseconds>(local - whole).count() * 10;  // 100 ns units
  const long off = static_cast<long>(offset.count());
  // The sign is printed separately, so the hours and minutes come from the magnitude: -5400 s
  // gives -01:30.
  const long mag = off < 0 ? -off : off;
  char tail[32];
  std::snprintf(tail, sizeof tail, ".%07lld%c%02ld:%02ld", static_cast<long long>(ticks),
                off < 0 ? '-' : '+', mag / 3600, (mag / 60) % 60);
  return Civil(whole, 'T') + tail;
}

std::optional<engine::DateTime> ParseServer(std::string_view text) {
  // 2024-03-05T09:08:09.000000+02:00
  if (text.size() != 32) return std::nullopt;
  auto base = ReadDateTime(text, 'T');
  if (!base || !Is(text, 19, '.')) return std::nullopt;
  const int micros = Digits(text, 20, 6);
  // The length check above makes this index valid.
  const char sign = text[26];
  const int oh = Digits(text, 27, 2), om = Digits(text, 30, 2);
  if (micros < 0 || (sign != '+' && sign != '-') || oh < 0 || om < 0 || !Is(text, 29, ':'))
    return std::nullopt;
  if (oh > 14 || om > 59) return std::nullopt;
  const minutes offset{(sign == '-' ? -1 : 1) * (oh * 60 + om)};
  // Local time minus its offset is UTC: 09:08:09 at +02:00 becomes 07:08:09.
  return *base + microseconds{micros} - offset;
}

std::optional<engine::DateTime> StartOfDay(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // Catches days the month lacks, such as 30 February, or 29 February in a common year.
  if (!ymd.ok()) return std::nullopt;
  return sys_days{ymd};
}

std::chrono::sys_days Day(engine::DateTime t) {
  return floor<days>(t);
}

}  // namespace deepfin::DateText
