/*
 * Logs each call and keeps the channels and reminders it was given, showing nothing itself.
 */
#include "engine/platform/Notifications.h"

namespace engine {

void FakeNotifications::CancelAllScheduledNotifications() {
  calls.emplace_back("cancel-scheduled");
  scheduled.clear();
}

void FakeNotifications::CancelAllDisplayedNotifications() {
  calls.emplace_back("cancel-displayed");
}

void FakeNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  calls.push_back("channel:" + channel.id);
  channels.push_back(channel);
}

int FakeNotifications::SendNotification(const Notification& notification,
                                        const std::string& channelId) {
  calls.push_back("send:" + channelId);
  scheduled.push_back(notification);
  // The id is the list's new size, so the first reminder gets 1, and numbering starts at 1 again
  // after the list is cleared.
  return static_cast<int>(scheduled.size());
}

}  // namespace engine
