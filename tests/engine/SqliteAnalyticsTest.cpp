// The desktop's analytics: events land in their own table of the profile's file, only with
// consent for analytics storage, and the profile stays a profile.
#include "engine/platform/SqliteAnalytics.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder. The fixture only names the profile's path and makes no file,
// so a test that needs a profile opens a ProfileStore first.
class SqliteAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's in place, so it needs a writable string, and dir
    // is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "deepfin-analytics-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "profile.sqlite";
    Log::CaptureForTests();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The check's outcome, waited for on the test's thread.
  AnalyticsDependencies Check(SqliteAnalytics& a) {
    // The callback holds these locals by reference, which works because get() below blocks until
    // it has answered. The worker's id is stored before set_value, so it can be read without a
    // race once get() returns.
    std::promise<AnalyticsDependencies> outcome;
    std::thread::id worker;
    a.CheckAndFixDependencies([&](AnalyticsDependencies s) {
      worker = std::this_thread::get_id();
      outcome.set_value(s);
    });
    const AnalyticsDependencies s = outcome.get_future().get();
    EXPECT_NE(worker, std::this_thread::get_id()) << "the check ends on a worker thread";
    return s;
  }
  // Both kinds of consent get the same value, as with one answer for everything.
  static AnalyticsConsent Storage(AnalyticsConsentValue v) {
    return {{AnalyticsConsentType::AnalyticsStorage, v}, {AnalyticsConsentType::AdStorage, v}};
  }
  // A missing profile has to read as an empty list and not as an error, since a test calls this
  // with no file there.
  std::vector<std::string> Names() {
    std::string error;
    auto events = SqliteAnalytics::ReadEvents(file, error);
    EXPECT_TRUE(events) << error;
    std::vector<std::string> names;
    if (events)
      for (const auto& ev : *events) names.push_back(ev.name);
    return names;
  }
  fs::path dir, file;
};

TEST_F(SqliteAnalyticsTest, EventsAreRecordedOnlyWhileConsentIsGranted) {
  // The store stays open while analytics writes to the same file. The flush puts the coins on disk
  // first, so there is data for analytics to leave alone.
  auto store = ProfileStore::Open(file);
  ASSERT_TRUE(store);
  store->SetInt("coins", 7);
  ASSERT_TRUE(store->Flush());
  {
    SqliteAnalytics analytics(file);
    ASSERT_EQ(Check(analytics), AnalyticsDependencies::Available);
    analytics.Start();
    // Started but without consent, so the event is dropped. It is not kept for later either: the
    // grant on the next line does not bring it back.
    analytics.LogEvent("Before_Consent");
    analytics.SetConsent(Storage(AnalyticsConsentValue::Granted));
    analytics.LogEvent("IO_Levels_Revive");
    analytics.LogEvent("Tap_Levels_Revive");
    // Withdrawing consent stops what follows but does not erase the two events already recorded.
    analytics.SetConsent(Storage(AnalyticsConsentValue::Denied));
    analytics.LogEvent("After_Withdrawal");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"IO_Levels_Revive", "Tap_Levels_Revive"}));
  std::string error;
  const auto events = SqliteAnalytics::ReadEvents(file, error);
  ASSERT_TRUE(events);
  // The time is text in UTC: date and time joined by T, exactly three decimals of a second and a
  // closing Z.
  EXPECT_TRUE(
      std::regex_match((*events)[0].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << (*events)[0].time;

  // The profile beside the table is untouched and still opens as a profile.
  store.reset();
  store = ProfileStore::Open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), 7);
  // The coins show that the data survived; this loop shows that no file with "damaged" in its name
  // was left beside the profile.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
}

// Without threads of the app's own (the browser), the check ends in the caller's frame, before
// CheckAndFixDependencies returns, and the events are recorded as on the worker.
TEST_F(SqliteAnalyticsTest, ACheckInTheCallersFrameEndsBeforeItReturns) {
  // The store is a temporary that closes at once; it is here to leave a profile on disk, without
  // which the check answers UnavailableMissing.
  ASSERT_TRUE(ProfileStore::Open(file));
  SqliteAnalytics analytics(file, {}, /*checkOnWorker=*/false);
  std::optional<AnalyticsDependencies> outcome;
  std::thread::id caller;
  // A plain optional is enough, with no future to wait on: an answer that came after the return
  // would fail the next assertion.
  analytics.CheckAndFixDependencies([&](AnalyticsDependencies s) {
    caller = std::this_thread::get_id();
    outcome = s;
  });
  ASSERT_EQ(outcome, AnalyticsDependencies::Available);
  EXPECT_EQ(caller, std::this_thread::get_id());
  analytics.Start();
  analytics.SetConsent(Storage(AnalyticsConsentValue::Granted));
  analytics.LogEvent("IO_Levels_Revive");
  // Read while analytics is still alive, so an event has to be in the file by the time LogEvent
  // returns.
  EXPECT_EQ(Names(), std::vector<std::string>{"IO_Levels_Revive"});

  // A file that is not there is reported in the same frame, and none is made.
  fs::remove(file);
  SqliteAnalytics missing(file, {}, false);
  // Clears the earlier Available, so that the answer below can only come from the second check.
  outcome.reset();
  missing.CheckAndFixDependencies([&](AnalyticsDependencies s) { outcome = s; });
  EXPECT_EQ(outcome, AnalyticsDependencies::UnavailableMissing);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(SqliteAnalyticsTest, NoProfileNoAnalyticsAndNoFileMade) {
  SqliteAnalytics analytics(file);
  EXPECT_EQ(Check(analytics), AnalyticsDependencies::UnavailableMissing);
  // The service is started and given consent in spite of the failed check, so that only the
  // missing profile stands in the way. Opening a database with SQLite's default flags would create
  // the file.
  analytics.Start();
  analytics.SetConsent(Storage(AnalyticsConsentValue::Granted));
  analytics.LogEvent("IO_Levels_Revive");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(Names().empty());
}

TEST_F(SqliteAnalyticsTest, NothingIsRecordedBeforeTheServiceStarts) {
  ASSERT_TRUE(ProfileStore::Open(file));
  SqliteAnalytics analytics(file);
  // The check passes and consent follows, which leaves the absent Start as the only reason to drop
  // the event.
  ASSERT_EQ(Check(analytics), AnalyticsDependencies::Available);
  analytics.SetConsent(Storage(AnalyticsConsentValue::Granted));
  analytics.LogEvent("IO_Levels_Revive");
  EXPECT_TRUE(Names().empty());
}

// While the game cannot save the profile it says the file is untouched: analytics keeps out.
TEST_F(SqliteAnalyticsTest, WhileTheProfileIsNotBeingSavedItsFileIsLeftAlone) {
  {
    // The block closes the store before the bytes are read, so closing it cannot change the file
    // between the two readings.
    auto store = ProfileStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("coins", 7);
    ASSERT_TRUE(store->Flush());
  }
  const std::string before = deepfin::testing::ReadBytes(file);
  bool saving = false;
  {
    // The callback reads the flag by reference, so a later change reaches an analytics object that
    // already exists.
    SqliteAnalytics analytics(file, [&saving] { return saving; });
    // The profile is there and readable; the answer is UnavailableOther, not UnavailableMissing,
    // because the callback says no.
    EXPECT_EQ(Check(analytics), AnalyticsDependencies::UnavailableOther);
    analytics.Start();
    analytics.SetConsent(Storage(AnalyticsConsentValue::Granted));
    analytics.LogEvent("IO_Levels_Revive");
  }
  EXPECT_TRUE(deepfin::testing::ReadBytes(file) == before) << "no table made, nothing recorded";
  // SQLite keeps its write-ahead log in this file, so a write could sit there while the profile's
  // own bytes still compare equal.
  EXPECT_FALSE(fs::exists(dir / "profile.sqlite-wal"));

  saving = true;
  SqliteAnalytics analytics(file, [&saving] { return saving; });
  ASSERT_EQ(Check(analytics), AnalyticsDependencies::Available);
  analytics.Start();
  analytics.SetConsent(Storage(AnalyticsConsentValue::Granted));
  // The callback is asked again for each event, not just at the check. The event logged while it
  // says no is lost, and the next one is recorded without a new check.
  saving = false;
  analytics.LogEvent("Sword_Levels_Revive");
  saving = true;
  analytics.LogEvent("IO_Levels_Revive");
  EXPECT_EQ(Names(), (std::vector<std::string>{"IO_Levels_Revive"}));
}

// A data folder named like an SQLite URI ("file:x") is a folder: the events go into the profile
// in it, not into ./x/profile.sqlite.
TEST_F(SqliteAnalyticsTest, AFolderNamedLikeAUriIsAFolder) {
  const fs::path cwd = fs::current_path();
  // The paths have to be relative for this test: an absolute one starts with a slash and could not
  // be taken for a URI.
  fs::current_path(dir);
  const fs::path named = fs::path("file:x") / "profile.sqlite";
  const fs::path other = fs::path("x") / "profile.sqlite";
  // Read as a URI, "file:x/profile.sqlite" means x/profile.sqlite. Both profiles are made so that
  // such a mistake would open the wrong one without an error and show in its bytes.
  for (const fs::path& p : {named, other}) {
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(ProfileStore::Open(p));
  }
  const std::string otherBefore = deepfin::testing::ReadBytes(other);
  std::string error;
  std::optional<std::vector<SqliteAnalytics::Event>> events;
  {
    SqliteAnalytics analytics(named);
    EXPECT_EQ(Check(analytics), AnalyticsDependencies::Available);
    analytics.Start();
    analytics.SetConsent(Storage(AnalyticsConsentValue::Granted));
    analytics.LogEvent("IO_Levels_Revive");
    // The path is relative, so the events are read before the working directory is put back. The
    // checks in this block do not end the test, so the directory is restored even if one fails.
    events = SqliteAnalytics::ReadEvents(named, error);
  }
  fs::current_path(cwd);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 1u);
  EXPECT_TRUE(deepfin::testing::ReadBytes(dir / other) == otherBefore)
      << "./x/profile.sqlite is left alone";
  // ReadEvents could misread the path in the same way as the writer and still find the event, so
  // SQLite is asked directly, by a path that begins with the folder's own.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / named).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // The statement fails if there is no such table, so SQLITE_OK is proof enough and the rows need
  // no callback.
  EXPECT_EQ(sqlite3_exec(db, "SELECT name FROM analytics_events", nullptr, nullptr, nullptr),
            SQLITE_OK)
      << "the table is in the profile the path names";
  sqlite3_close(db);
}

}  // namespace
}  // namespace engine
