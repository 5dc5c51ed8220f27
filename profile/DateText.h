#pragma once
// Date-times as text: the form the profile keeps dates in, the ISO form of "LastDisabledTime"
// and the world-time service's reply.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DeviceClock.h"

namespace deepfin::DateText {

// The earliest date-time the game knows: 0001-01-01 00:00:00, the server clock's value before
// its first answer.
engine::DateTime MinDate();

// "yyyy-MM-dd HH:mm:ss": the profile's dates, to the second (the fraction is dropped).
std::string Format(engine::DateTime t);
// Reads exactly what Format writes, for years 1 to 9999 and real calendar dates; anything
// else is nullopt.
std::optional<engine::DateTime> Parse(std::string_view text);

// ISO 8601 with seven fractional digits and the offset: "2026-03-05T11:00:00.0000000+01:00".
// `local` is the wall-clock reading, `offset` its distance from UTC.
std::string FormatIso(engine::DateTime local, std::chrono::seconds offset);

// The world-time service's `datetime`, exactly "yyyy-MM-ddTHH:mm:ss.ffffff" followed by an
// offset "+HH:mm" or "-HH:mm", converted to UTC. Anything else is nullopt.
std::optional<engine::DateTime> ParseServer(std::string_view text);

// 00:00 of the given calendar day; nullopt for a date that does not exist.
std::optional<engine::DateTime> StartOfDay(int year, int month, int day);
// The calendar day a date-time falls on.
std::chrono::sys_days Day(engine::DateTime t);

}  // namespace deepfin::DateText
