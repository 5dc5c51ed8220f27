#pragma once
// Local notifications: reminders the device shows at a given time, also while the game is
// closed. A phone build plugs in the system's notification service; the desktop keeps the
// schedule in the data folder and hands each reminder to the user's service manager
// (DesktopNotifications); tests script a fake. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/DeviceClock.h"

namespace engine {

enum class NotificationImportance : std::int32_t { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;  // empty: the service's default
  std::string largeIcon;  // an icon resource name; empty: none
  bool showTimestamp = false;
  DateTime fireTime;  // the device's local wall-clock reading, as DeviceClock::LocalNow gives
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // Every reminder of the app that has not been shown yet.
  virtual void CancelAllScheduledNotifications() = 0;
  // Every reminder of the app that is being shown.
  virtual void CancelAllDisplayedNotifications() = 0;
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  // Schedules `notification` on a registered channel; its id, or -1 when it was refused (the
  // reason is logged).
  virtual int SendNotification(const Notification& notification, const std::string& channelId) = 0;
};

// Records every call, in order: "cancel-scheduled", "cancel-displayed", "channel:<id>",
// "send:<channel>" (tests).
class FakeNotifications : public NotificationService {
 public:
  std::vector<std::string> calls;
  std::vector<NotificationChannel> channels;
  std::vector<Notification> scheduled;

  void CancelAllScheduledNotifications() override;
  void CancelAllDisplayedNotifications() override;
  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  int SendNotification(const Notification& notification, const std::string& channelId) override;
};

}  // namespace engine
