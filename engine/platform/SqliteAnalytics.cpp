/*
 * Records analytics events as rows of a table in the profile's SQLite file.
 * CheckAndFixDependencies opens the connection, makes the table and prepares one INSERT, on a
 * worker thread or in the caller's frame; LogEvent then reuses that statement for each event. An
 * event is written only after Start, with consent granted, the profile writable and the statement
 * ready. The mutex keeps the opening and the writing apart. ReadEvents stands alone and reads
 * through a connection of its own.
 */
#include "engine/platform/SqliteAnalytics.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/store/ProfileStore.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 200;  // the profile store may be committing at that moment

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS analytics_events(time TEXT NOT NULL, name TEXT NOT NULL)";

std::string UtcStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The part of the second that strftime cannot print: 1700000000007 ms leaves 7, which %03d below
  // pads to ".007".
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // `n` is the length written, 19 for a four-digit year, so the milliseconds continue from there
  // and the stamp comes to 24 characters.
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

// Joins the general text for `rc` with the connection's own detail, unless both say the same. It
// must run before the connection is closed, since the detail is read from it.
std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* detail = sqlite3_errmsg(db);
    if (detail && text != detail) text += std::string(" (") + detail + ")";
  }
  return text;
}

}  // namespace

SqliteAnalytics::SqliteAnalytics(std::filesystem::path profileFile,
                                 std::function<bool()> profileWritable, bool checkOnWorker)
    : file_(std::move(profileFile)),
      profileWritable_(std::move(profileWritable)),
      checkOnWorker_(checkOnWorker) {}

SqliteAnalytics::~SqliteAnalytics() {
  // The worker uses this object's members, so it has to finish first. The statement then goes
  // before its connection, because sqlite3_close refuses while one is still open. Both calls
  // accept null, as when no check succeeded.
  if (worker_.joinable()) worker_.join();
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
}

void SqliteAnalytics::CheckAndFixDependencies(std::function<void(AnalyticsDependencies)> done) {
  // Assigning a new thread to `worker_` while the old one is still joinable would end the program.
  if (worker_.joinable()) worker_.join();  // a second check waits for the first
  // Asked here, on the caller's thread, because the callback belongs to the main thread; the
  // worker gets only the answer.
  const bool writable = !profileWritable_ || profileWritable_();
  if (!writable)
    spdlog::warn("analytics: off for this run: the profile {} is not being saved", file_.string());
  auto check = [this, writable, done = std::move(done)] {
    AnalyticsDependencies status =
        writable ? AnalyticsDependencies::Available : AnalyticsDependencies::UnavailableOther;
    if (writable) {
      // Held while the database is opened and released before `done` runs. With a worker, `done`
      // is called on that thread, not in the caller's frame.
      std::lock_guard lock(mutex_);
      // After a successful check the connection is kept, so a later one reports Available without
      // opening the file again.
      if (!db_) {
        sqlite3* raw = nullptr;
        // Opened as the profile store opens it: by absolute path, never read as a URI. No
        // SQLITE_OPEN_CREATE: an absent profile is the profile store's to make.
        std::string pathError;
        const std::string name = ProfileStore::SqlitePath(file_, pathError);
        int rc = name.empty() ? SQLITE_CANTOPEN
                              : sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
          // Set before the table is made, since that may already have to wait for another
          // connection's lock.
          sqlite3_busy_timeout(raw, kBusyTimeoutMs);
          rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* stmt = nullptr;
        // Prepared only once the table exists; SQLite rejects an INSERT into a table it cannot
        // find.
        if (rc == SQLITE_OK)
          rc = sqlite3_prepare_v2(raw, "INSERT INTO analytics_events(time, name) VALUES(?1, ?2)",
                                  -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
          spdlog::warn("analytics: cannot use {}: {}", file_.string(), Describe(raw, rc));
          // SQLite usually hands back a connection even when opening fails, and it must be closed
          // all the same.
          sqlite3_finalize(stmt);
          sqlite3_close(raw);
          status = rc == SQLITE_CANTOPEN ? AnalyticsDependencies::UnavailableMissing
                                         : AnalyticsDependencies::UnavailableOther;
        } else {
          // Both are set together, and only when every step has worked, so LogEvent need only test
          // `insert_`.
          db_ = raw;
          insert_ = stmt;
        }
      }
    }
    if (done) done(status);
  };
  if (checkOnWorker_)
    worker_ = std::thread(std::move(check));
  else
    check();
}

void SqliteAnalytics::SetConsent(const AnalyticsConsent& consent) {
  // Other consent types are passed over, and a list without AnalyticsStorage leaves the earlier
  // answer standing.
  for (const auto& [type, value] : consent)
    if (type == AnalyticsConsentType::AnalyticsStorage)
      granted_ = value == AnalyticsConsentValue::Granted;
}

void SqliteAnalytics::LogEvent(const std::string& name) {
  if (!started_) return;
  if (!granted_) {
    spdlog::info("analytics: {} not recorded: no consent", name);
    return;
  }
  // Asked again for each event, because the answer may have changed since the check.
  if (profileWritable_ && !profileWritable_()) {
    spdlog::info("analytics: {} not recorded: the profile is not being saved", name);
    return;
  }
  // Waits here if the worker is still opening the database.
  std::lock_guard lock(mutex_);
  if (!insert_) return;
  const std::string time = UtcStamp();
  sqlite3_bind_text(insert_, 1, time.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 2, name.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(insert_);
  // Makes the statement ready for the next event and ends its hold on the database. `rc` was saved
  // first for the message below.
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  if (rc != SQLITE_DONE)
    spdlog::warn("analytics: {} not recorded: {}", name, Describe(db_, rc));
  else
    spdlog::info("analytics: {} recorded", name);
}

std::optional<std::vector<SqliteAnalytics::Event>> SqliteAnalytics::ReadEvents(
    const std::filesystem::path& profileFile, std::string& error) {
  std::vector<Event> events;
  std::error_code ec;
  if (!std::filesystem::exists(profileFile, ec)) return events;
  // Read as the profile's own read-only open reads it: creating nothing, never by a URI the
  // folder's name could make.
  int flags = 0;
  const std::string name = ProfileStore::SqliteReadName(profileFile, flags, error);
  if (name.empty()) return std::nullopt;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  // Owns the connection from here, even after a failed open, so each return closes it. Statements
  // are still finalized by hand before that.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  if (rc != SQLITE_OK) {
    error = Describe(raw, rc);
    return std::nullopt;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_stmt* stmt = nullptr;
  // Looks for the table first, so that a profile without one gives an empty list and not a failed
  // SELECT.
  rc = sqlite3_prepare_v2(raw,
                          "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = "
                          "'analytics_events'",
                          -1, &stmt, nullptr);
  bool hasTable = false;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    hasTable = sqlite3_column_int(stmt, 0) > 0;
    // SQLITE_ROW is not SQLITE_OK, so without this the check below would take a good answer for an
    // error.
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) {
    error = Describe(raw, rc);
    return std::nullopt;
  }
  if (!hasTable) return events;
  // Row order follows insertion, so a clock set back between two events does not swap them.
  rc = sqlite3_prepare_v2(raw, "SELECT time, name FROM analytics_events ORDER BY rowid", -1, &stmt,
                          nullptr);
  // Goes on while rows come and ends with SQLITE_DONE or an error. If preparing failed, the loop
  // is skipped and `rc` still holds that error for the check below.
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto text = [stmt](int column) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return std::string(t ? t : "");
    };
    events.push_back({text(0), text(1)});
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    error = Describe(raw, rc);
    return std::nullopt;
  }
  return events;
}

}  // namespace engine
