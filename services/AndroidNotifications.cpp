/*
 * Replaces the pending return reminders through the platform's notification service. The minute,
 * hour and day builders turn their value into minutes and share Reminder, which fills in the fixed
 * texts and the fire time. Start clears the old ones, registers the channel and then sends to it,
 * in that order.
 */
#include "services/AndroidNotifications.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <exception>

#include "engine/core/Engine.h"
#include "services/AdsManager.h"

namespace deepfin {

engine::Notification AndroidNotifications::Reminder(double minutes) const {
  engine::Notification n;
  n.title = kTitle;
  n.text = kText;
  n.largeIcon = kLargeIcon;
  n.showTimestamp = true;
  // The count stays a double until this cast, so fractions of a minute survive: 0.5 becomes
  // 30,000,000 microseconds.
  const auto offset = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::duration<double, std::ratio<60>>(minutes));
  n.fireTime = engine().platform().clock->LocalNow() + offset;
  return n;
}

engine::Notification AndroidNotifications::MinuteWiseNotification(double value) const {
  return Reminder(value);
}

engine::Notification AndroidNotifications::HourWiseNotification(double value) const {
  return Reminder(value * 60);
}

engine::Notification AndroidNotifications::DayWiseNotification(double value) const {
  // For example, 3 days become 3 * 60 * 24 = 4320 minutes.
  return Reminder(value * 60 * 24);
}

void AndroidNotifications::Start() {
  // `deviceCaliber` starts as highDevice, so a weak device is recognised only if it was classified
  // before this runs.
  if (AdsManager::deviceCaliber == DeviceCaliber::lowDevice) return;
  engine::NotificationService* service = engine().platform().notifications.get();
  if (!service) return;
  try {
    service->CancelAllScheduledNotifications();
    service->CancelAllDisplayedNotifications();
    service->RegisterNotificationChannel(
        {kChannelId, kChannelName, kChannelDescription, engine::NotificationImportance::High});
    const engine::Notification reminders[] = {
        MinuteWiseNotification(30), HourWiseNotification(12), DayWiseNotification(1),
        DayWiseNotification(3),     DayWiseNotification(7),
    };
    for (const engine::Notification& n : reminders) service->SendNotification(n, kChannelId);
  } catch (const std::exception& ex) {
    // A throw part way skips the remaining steps; cancellations and reminders already made are not
    // rolled back.
    spdlog::error("Reminders not scheduled: {}", ex.what());
  }
}

}  // namespace deepfin
