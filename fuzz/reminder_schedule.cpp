// The reminders' schedule read from any bytes: a schedule or a refusal, never a crash or
// undefined behaviour. A schedule read is written back and reads the same, and a start on it
// (cancel everything, register the channel, send a reminder) leaves a schedule that reads.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/platform/DesktopNotifications.h"
#include "fuzz/FuzzFiles.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::DesktopNotifications;
  const fs::path dir = fuzzfiles::Folder();
  const fs::path file = dir / "reminders.json";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  const auto schedule = DesktopNotifications::ReadSchedule(file, error);
  if (!schedule) return 0;
  if (!DesktopNotifications::WriteSchedule(file, *schedule, error)) std::abort();
  const std::string written = fuzzfiles::Bytes(file);
  const auto again = DesktopNotifications::ReadSchedule(file, error);
  if (!again || !DesktopNotifications::WriteSchedule(file, *again, error) ||
      fuzzfiles::Bytes(file) != written)
    std::abort();  // a schedule does not read back as it was written

  {
    DesktopNotifications::Settings settings;
    settings.scheduleFile = file;
    DesktopNotifications service(settings);
    service.CancelAllScheduledNotifications();
    service.CancelAllDisplayedNotifications();
    service.RegisterNotificationChannel({"daily channel id", "daily channel", "", {}});
    engine::Notification n;
    n.title = "Come Back";
    n.fireTime = engine::DateTime{std::chrono::sys_days{std::chrono::year{2026} / 3 / 5}};
    if (service.SendNotification(n, "daily channel id") <= 0) std::abort();
  }
  if (!DesktopNotifications::ReadSchedule(file, error)) std::abort();
  return 0;
}
