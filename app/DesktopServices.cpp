/*
 * Fills a Platform with the desktop versions of analytics, consent, review and notifications, each
 * pointed at a file in the data folder, which for analytics is the profile store itself.
 * UseDesktopServices wires them together, and the path helpers let other code reach the same
 * files.
 */
#include "app/DesktopServices.h"

#include <unistd.h>

#include <climits>
#include <memory>
#include <system_error>
#include <utility>

#include "app/DataFolder.h"
#include "engine/platform/DesktopConsent.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/DesktopReview.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessRunner.h"
#include "engine/platform/SqliteAnalytics.h"
#include "profile/ServiceSettings.h"

namespace app {
namespace {

std::filesystem::path Absolute(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path a = std::filesystem::absolute(p, ec);
  return ec ? p : a.lexically_normal();
}

std::string ThisProgram() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length. Failure
  // gives an empty string, which ReminderShowCommand turns into an empty command.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, static_cast<std::size_t>(n));
}

}  // namespace

std::filesystem::path ConsentFile(const std::filesystem::path& dataDir) {
  return dataDir / "consent.json";
}

std::filesystem::path ReviewFile(const std::filesystem::path& dataDir) {
  return dataDir / "review.json";
}

std::filesystem::path RemindersFile(const std::filesystem::path& dataDir) {
  return dataDir / "reminders.json";
}

std::vector<std::string> ReminderShowCommand(const std::filesystem::path& dataDir) {
  const std::string program = ThisProgram();
  if (program.empty()) return {};
  // The list ends without the ID that ParseReminders wants after show; since options may stand
  // anywhere, one added at the end still becomes the third word. The folder is made absolute so
  // that the command works from another working directory.
  return {program, "reminders", "show", "--data-dir", Absolute(dataDir).string()};
}

void UseDesktopServices(engine::Platform& platform, const std::filesystem::path& dataDir,
                        std::function<bool()> profileWritable) {
  platform.analytics =
      std::make_shared<engine::SqliteAnalytics>(ProfileFile(dataDir), std::move(profileWritable));
  platform.consent = std::make_shared<engine::DesktopConsent>(ConsentFile(dataDir));
  platform.review = std::make_shared<engine::DesktopReview>(ReviewFile(dataDir),
                                                            deepfin::ServiceSettings::rateUsUrl);
  engine::DesktopNotifications::Settings reminders;
  reminders.scheduleFile = RemindersFile(dataDir);
  reminders.runner = std::make_shared<engine::ForkExecRunner>();
  reminders.showCommand = ReminderShowCommand(dataDir);
  reminders.useTimers = engine::DesktopNotifications::UserManagerAvailable();
  platform.notifications = std::make_shared<engine::DesktopNotifications>(std::move(reminders));
}

}  // namespace app
