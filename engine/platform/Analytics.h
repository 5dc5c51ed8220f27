#pragma once
// Analytics: named events the game reports, with the player's consent. A phone build plugs in its
// analytics service; the desktop records events in the profile's own database and never sends
// them anywhere (SqliteAnalytics); tests script a fake.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What the dependency check found.
enum class AnalyticsDependencies : std::int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdating = 5,
  UnavailableOther = 6,
};
const char* DependencyStatusName(AnalyticsDependencies status);

enum class AnalyticsConsentType : std::int32_t {
  AdStorage = 0,
  AnalyticsStorage = 1,
  AdUserData = 2,
  AdPersonalization = 3,
};
enum class AnalyticsConsentValue : std::int32_t { Granted = 0, Denied = 1 };
// Consent by type, in the order it was given.
using AnalyticsConsent = std::vector<std::pair<AnalyticsConsentType, AnalyticsConsentValue>>;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Checks (and where it can, mends) what the service needs to run. `done` runs once, on a
  // worker thread, with the outcome; the service waits for it before it is destroyed, so `done`
  // may use the service.
  virtual void CheckAndFixDependencies(std::function<void(AnalyticsDependencies)> done) = 0;
  // Starts the service once its dependencies are there. Any thread.
  virtual void Start() = 0;
  // Records one event without parameters. Main thread. A service that has not started, or that
  // has no consent for analytics storage, records nothing.
  virtual void LogEvent(const std::string& name) = 0;
  // Main thread.
  virtual void SetConsent(const AnalyticsConsent& consent) = 0;
};

// Scripted by tests: the check stays open until FinishCheck; every call is recorded.
class FakeAnalytics : public AnalyticsService {
 public:
  bool checkStarted = false;
  bool throwOnCheck = false;  // the check cannot even be started
  int starts = 0;
  std::vector<std::string> events;
  std::vector<AnalyticsConsent> consents;

  void CheckAndFixDependencies(std::function<void(AnalyticsDependencies)> done) override;
  void Start() override { ++starts; }
  void LogEvent(const std::string& name) override { events.push_back(name); }
  void SetConsent(const AnalyticsConsent& consent) override { consents.push_back(consent); }
  // Ends the open check with `status` on a thread of its own and waits for that thread; false
  // when no check is open.
  bool FinishCheck(AnalyticsDependencies status);

 private:
  std::function<void(AnalyticsDependencies)> pending_;
};

}  // namespace engine
