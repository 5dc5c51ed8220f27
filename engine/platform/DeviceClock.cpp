/*
 * Reads the system's clock and its local offset, daylight saving included; when the local time
 * cannot be worked out, the offset is zero.
 */
#include "engine/platform/DeviceClock.h"

#include <ctime>

namespace engine {

DateTime SystemDeviceClock::UtcNow() const {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemDeviceClock::UtcOffset() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return std::chrono::seconds{0};
  return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace engine
