#pragma once
// The return reminders: at each start of the game, every reminder of the previous run is taken
// away (scheduled and shown ones alike) and five "Come Back" reminders are scheduled, 30 minutes,
// 12 hours, 1, 3 and 7 days from now, so the pending ones always count from the latest start.
// Weak devices get none, and then nothing is touched. Runs when its object starts (the start-up
// path activates it).

#include "engine/core/Component.h"
#include "engine/platform/Notifications.h"

namespace deepfin {

class AndroidNotifications : public engine::Behaviour {
 public:
  static constexpr const char* kChannelId = "daily channel id";
  static constexpr const char* kChannelName = "daily channel";
  static constexpr const char* kChannelDescription = "for daily notcifications";
  static constexpr const char* kTitle = "Come Back";
  static constexpr const char* kText = "Time to head back to the game";
  static constexpr const char* kLargeIcon = "large_comback_icon";

  // The reminder that fires `value` minutes, hours or days from the device's local time now.
  engine::Notification MinuteWiseNotification(double value) const;
  engine::Notification HourWiseNotification(double value) const;
  engine::Notification DayWiseNotification(double value) const;

 protected:
  void Start() override;

 private:
  engine::Notification Reminder(double minutes) const;
};

}  // namespace deepfin
