#pragma once
// The desktop's notification service. The schedule (channels and reminders) is kept in a file of
// the data folder (`reminders.json`) and rewritten after every change. Where the session has a
// user service manager, each reminder also becomes a timer of it (`systemd-run --user`) that runs
// `showCommand` + the reminder's id when it is due, also while the game is closed; that command
// (ShowReminder) shows it through the session bus's notification service and notes its id, so
// the next start can take it off the screen. Without a service manager the schedule is only
// kept. Helper programs run on a worker thread of the service, in the order they were handed
// over, so the frame never waits for them.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Notifications.h"
#include "engine/platform/ProcessRunner.h"

namespace engine {

class DesktopNotifications : public NotificationService {
 public:
  struct Reminder {
    int id = 0;
    std::string channel;
    Notification notification;
    std::string timer;         // the service manager's unit; empty when the reminder is only kept
    std::int64_t shownAs = 0;  // the notification id on the desktop once shown; 0 before
  };
  struct Schedule {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<Reminder> reminders;
  };
  struct Settings {
    std::filesystem::path scheduleFile;
    std::shared_ptr<ProcessRunner> runner;
    // What a timer runs to show a reminder (absolute program path first); the id is appended.
    std::vector<std::string> showCommand;
    bool useTimers = false;  // the session has a user service manager (UserManagerAvailable)
    std::string unitPrefix = "deepfin-reminder";
  };

  explicit DesktopNotifications(Settings settings);
  // Waits for the helper programs already handed over.
  ~DesktopNotifications() override;

  void CancelAllScheduledNotifications() override;
  void CancelAllDisplayedNotifications() override;
  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  int SendNotification(const Notification& notification, const std::string& channelId) override;

  const Schedule& schedule() const { return schedule_; }
  // Waits until every helper program handed over so far has ended.
  void Drain();

  // The schedule kept in `file`: empty when there is none; nullopt (with `error`) when it
  // cannot be read.
  static std::optional<Schedule> ReadSchedule(const std::filesystem::path& file,
                                              std::string& error);
  // Replaces the file atomically; false with `error` when it cannot.
  static bool WriteSchedule(const std::filesystem::path& file, const Schedule& schedule,
                            std::string& error);
  // A user service manager that takes timers: $XDG_RUNTIME_DIR/systemd/private exists and
  // systemd-run is on PATH.
  static bool UserManagerAvailable();
  // What a due timer runs: shows reminder `id` of the schedule in `file` through the session's
  // notification service and notes its notification id there. A reminder no longer in the
  // schedule (cancelled since) is not shown. False with `error` when it could not be shown.
  static bool ShowReminder(const std::filesystem::path& file, int id, ProcessRunner& runner,
                           std::string& error);
  // "YYYY-MM-DD HH:MM:SS" of a local wall-clock reading, and back.
  static std::string FormatLocal(DateTime t);
  static std::optional<DateTime> ParseLocal(const std::string& text);

 private:
  void Save();
  // Hands a command line to the worker.
  void Hand(std::vector<std::string> argv);
  void Work();

  Settings settings_;
  Schedule schedule_;
  std::string unitStem_;  // prefix + a mark of the data folder, so two folders never share units

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::vector<std::string>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
