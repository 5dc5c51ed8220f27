/*
 * Names the dependency statuses and drives the fake's scripted check. Starting a check only parks
 * its callback; finishing it later takes the callback out and runs it with the chosen status.
 */
#include "engine/platform/Analytics.h"

#include <stdexcept>
#include <thread>

namespace engine {

const char* DependencyStatusName(AnalyticsDependencies status) {
  switch (status) {
    case AnalyticsDependencies::Available:
      return "Available";
    case AnalyticsDependencies::UnavailableDisabled:
      return "UnavailableDisabled";
    case AnalyticsDependencies::UnavailableInvalid:
      return "UnavailableInvalid";
    case AnalyticsDependencies::UnavailableMissing:
      return "UnavailableMissing";
    case AnalyticsDependencies::UnavailablePermission:
      return "UnavailablePermission";
    case AnalyticsDependencies::UnavailableUpdating:
      return "UnavailableUpdating";
    case AnalyticsDependencies::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

void FakeAnalytics::CheckAndFixDependencies(std::function<void(AnalyticsDependencies)> done) {
  if (throwOnCheck) throw std::runtime_error("the analytics service is not installed");
  checkStarted = true;
  pending_ = std::move(done);
}

bool FakeAnalytics::FinishCheck(AnalyticsDependencies status) {
  if (!pending_) return false;
  // A moved-from std::function has an unspecified value, so the slot is nulled explicitly. It is
  // empty before the callback runs, so a check started from inside the callback stays open.
  auto done = std::move(pending_);
  pending_ = nullptr;
  // The local is captured by reference, which holds only because join() ends the thread before it
  // goes out of scope.
  std::thread worker([&done, status] { done(status); });
  worker.join();
  return true;
}

}  // namespace engine
