#pragma once
// The device's own wall clock, for the few rules that date things (the server clock's fallback,
// the daily-panel check). Game code asks this service, never the system, so tests can set the
// day.

#include <chrono>

namespace engine {

// A point in time to the microsecond, UTC.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  virtual DateTime UtcNow() const = 0;
  // The device's local time zone offset from UTC now (local = UTC + offset).
  virtual std::chrono::seconds UtcOffset() const = 0;
  // The device's local date-time, as a UTC-typed value holding the local wall-clock reading.
  DateTime LocalNow() const { return UtcNow() + UtcOffset(); }
};

// The system clock and the system's time zone.
class SystemDeviceClock : public DeviceClock {
 public:
  DateTime UtcNow() const override;
  std::chrono::seconds UtcOffset() const override;
};

// Set by tests; starts at 2026-03-05 10:00:00 UTC with no offset.
class FakeDeviceClock : public DeviceClock {
 public:
  DateTime now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{10};
  std::chrono::seconds offset{0};
  DateTime UtcNow() const override { return now; }
  std::chrono::seconds UtcOffset() const override { return offset; }
};

}  // namespace engine
