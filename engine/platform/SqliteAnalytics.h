#pragma once
// The desktop's analytics: events go into a table of their own ("analytics_events": time, name)
// in the profile's SQLite file, on this computer only; nothing is sent anywhere. Nothing is
// recorded until consent for analytics storage has been granted, nor after it is denied.

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Analytics.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteAnalytics : public AnalyticsService {
 public:
  struct Event {
    std::string time;  // UTC, "YYYY-MM-DDTHH:MM:SS.mmmZ"
    std::string name;
  };

  // `profileFile`: the profile's database, which must already exist (the profile store makes
  // it); the check reports it unavailable otherwise, so a missing profile is never made here.
  // `profileWritable` (main thread; none: always) says whether the file may be written now: while
  // the profile cannot be saved the file stays exactly as it is, so the check then reports the
  // service unavailable without opening it, and events are dropped.
  // `checkOnWorker` false runs the check in the caller's frame instead (a platform without
  // threads of the app's own, such as the browser).
  explicit SqliteAnalytics(std::filesystem::path profileFile,
                           std::function<bool()> profileWritable = {}, bool checkOnWorker = true);
  ~SqliteAnalytics() override;

  // Opens the database and makes the events table on a worker thread (see checkOnWorker).
  void CheckAndFixDependencies(std::function<void(AnalyticsDependencies)> done) override;
  void Start() override { started_ = true; }
  void LogEvent(const std::string& name) override;
  void SetConsent(const AnalyticsConsent& consent) override;

  // Every recorded event of `profileFile`, oldest first; nullopt (with `error`) when the file
  // cannot be read. A profile without the table has no events.
  static std::optional<std::vector<Event>> ReadEvents(const std::filesystem::path& profileFile,
                                                      std::string& error);

 private:
  std::filesystem::path file_;
  std::function<bool()> profileWritable_;
  bool checkOnWorker_;
  std::thread worker_;
  std::mutex mutex_;  // guards the connection, which the worker opens and the frame uses
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::atomic<bool> started_{false};
  bool granted_ = false;  // main thread
};

}  // namespace engine
