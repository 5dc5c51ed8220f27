/*
 * Refuses each reminder with -1 and logs the reason once per object, at the first one.
 */
#include "web/BrowserNotifications.h"

#include <spdlog/spdlog.h>

namespace web {

int BrowserNotifications::SendNotification(const engine::Notification&, const std::string&) {
  if (!told_) spdlog::info("reminders: none in the browser (a closed page shows nothing)");
  told_ = true;
  return -1;
}

}  // namespace web
