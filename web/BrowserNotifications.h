#pragma once
// Return reminders in the browser: none. A reminder is for a player who has left, and a page
// that is closed runs nothing to show it (a service worker with push would need a server), so
// every reminder is refused, with one line in the log.

#include "engine/platform/Notifications.h"

namespace web {

class BrowserNotifications : public engine::NotificationService {
 public:
  void CancelAllScheduledNotifications() override {}
  void CancelAllDisplayedNotifications() override {}
  void RegisterNotificationChannel(const engine::NotificationChannel&) override {}
  int SendNotification(const engine::Notification& notification,
                       const std::string& channelId) override;

 private:
  bool told_ = false;
};

}  // namespace web
