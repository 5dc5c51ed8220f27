/*
 * Shows one reminder or lists the pending ones, both from the schedule file in the data folder.
 * Showing takes the reminder's id and needs the process runner; listing only reads the schedule,
 * and an empty one prints nothing and still returns 0.
 */
#include "app/RemindersCommand.h"

#include <algorithm>

#include "app/DataFolder.h"
#include "app/DesktopServices.h"
#include "engine/platform/DesktopNotifications.h"

namespace app {

int RunRemindersCommand(const Options& options, engine::ProcessRunner& runner, std::ostream& out,
                        std::ostream& err) {
  if (!options.reminders) {
    err << "deepfin: no reminders command given (see --help)\n";
    return 2;
  }
  const auto dir = options.dataDir.value_or(DefaultDataFolder());
  const auto file = RemindersFile(dir);
  std::string error;
  if (options.reminders->show) {
    if (!engine::DesktopNotifications::ShowReminder(file, *options.reminders->show, runner,
                                                    error)) {
      err << "deepfin: reminder " << *options.reminders->show << " not shown: " << error << "\n";
      return 1;
    }
    return 0;
  }
  const auto schedule = engine::DesktopNotifications::ReadSchedule(file, error);
  if (!schedule) {
    err << "deepfin: " << error << "\n";
    return 1;
  }
  // Pointers into `schedule`, which is const and outlives them, so sorting moves no reminders. A
  // nonzero `shownAs` leaves a reminder out of the list.
  std::vector<const engine::DesktopNotifications::Reminder*> pending;
  for (const auto& r : schedule->reminders)
    if (r.shownAs == 0) pending.push_back(&r);
  // Stable, so reminders with the same fire time keep the order they have in the schedule.
  std::stable_sort(pending.begin(), pending.end(), [](const auto* a, const auto* b) {
    return a->notification.fireTime < b->notification.fireTime;
  });
  for (const auto* r : pending) {
    out << engine::DesktopNotifications::FormatLocal(r->notification.fireTime) << "  "
        << r->notification.title << ": " << r->notification.text;
    if (!r->timer.empty()) out << "  [timer " << r->timer << "]";
    out << '\n';
  }
  return 0;
}

}  // namespace app
