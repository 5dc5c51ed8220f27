// `deepfin analytics`, `consent` and `reminders` against a data folder: what they print and
// keep, and their answers when there is nothing yet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <utility>

#include "app/AnalyticsCommand.h"
#include "app/ConsentCommand.h"
#include "app/DataFolder.h"
#include "app/DesktopServices.h"
#include "app/RemindersCommand.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/ProcessRunner.h"
#include "engine/platform/SqliteAnalytics.h"
#include "engine/store/ProfileStore.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

class ServiceCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-cmd-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Only named here; tests that need the folder create it with PrepareDataFolder, through a
    // command or by hand.
    dataDir = root / "data";
  }
  void TearDown() override { fs::remove_all(root); }

  // Runs `deepfin <words> --data-dir <dataDir>`.
  Outcome Run(std::vector<std::string> words) {
    words.push_back("--data-dir");
    words.push_back(dataDir.string());
    auto parsed = ParseCommandLine(words);
    if (const auto* error = std::get_if<ParseError>(&parsed)) {
      ADD_FAILURE() << error->message;
      return {-1, "", ""};
    }
    const Options& o = std::get<Options>(parsed);
    std::ostringstream out, err;
    // Stays -1 when the parsed options select none of the three commands, so a wrong word list
    // fails the code checks.
    int code = -1;
    if (o.analytics) code = RunAnalyticsCommand(o, out, err);
    if (o.consent) code = RunConsentCommand(o, out, err);
    // This command also takes a process runner, and the fixture's fake one is passed.
    if (o.reminders) code = RunRemindersCommand(o, runner, out, err);
    return {code, out.str(), err.str()};
  }

  fs::path root, dataDir;
  engine::FakeProcessRunner runner;
};

TEST_F(ServiceCommands, AnalyticsListsTheRecordedEventsOldestFirst) {
  Outcome none = Run({"analytics"});
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(none.out, "") << "no profile yet: no events";
  EXPECT_FALSE(fs::exists(dataDir)) << "listing makes nothing";

  ASSERT_TRUE(PrepareDataFolder(dataDir, none.err));
  // Opening creates the profile file, and the store is released at the end of the statement,
  // before the listing and the analytics open the same file.
  ASSERT_TRUE(engine::ProfileStore::Open(ProfileFile(dataDir)));
  EXPECT_EQ(Run({"analytics"}).out, "") << "a profile without events";
  {
    // The block destroys the analytics object before the listing below reads the profile.
    engine::SqliteAnalytics analytics(ProfileFile(dataDir));
    std::promise<void> checked;
    // The promise is captured by reference and the callback may come from another thread, so the
    // wait keeps the promise alive until then and puts the check before Start.
    analytics.CheckAndFixDependencies([&](engine::AnalyticsDependencies) { checked.set_value(); });
    checked.get_future().wait();
    analytics.Start();
    // Storage consent is granted before the first event is logged.
    analytics.SetConsent(
        {{engine::AnalyticsConsentType::AnalyticsStorage, engine::AnalyticsConsentValue::Granted}});
    analytics.LogEvent("IO_Levels_Revive");
    analytics.LogEvent("Tap_Levels_Revive");
  }
  Outcome listed = Run({"analytics"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  std::istringstream lines(listed.out);
  std::string time, name;
  // Reading by whitespace relies on the time and the name each being a single word; a space inside
  // the time would shift the name.
  ASSERT_TRUE(lines >> time >> name);
  EXPECT_EQ(name, "IO_Levels_Revive");
  EXPECT_EQ(time.size(), 24u) << time;
  ASSERT_TRUE(lines >> time >> name);
  EXPECT_EQ(name, "Tap_Levels_Revive");
  // A further read must fail: two events were logged, so nothing may follow the second line.
  EXPECT_FALSE(lines >> time);
}

TEST_F(ServiceCommands, ConsentIsReadAndKeptInTheDataFolder) {
  EXPECT_EQ(Run({"consent", "get"}).out, "not asked\n");
  // Going to denied and back to granted shows that each answer replaces the last one, in both
  // directions.
  for (const char* answer : {"granted", "denied", "granted"}) {
    SCOPED_TRACE(answer);
    const Outcome set = Run({"consent", "set", answer});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(Run({"consent", "get"}).out, std::string(answer) + "\n");
  }
  // A record that exists but cannot be understood is an error with code 1; it must not be read as
  // "not asked".
  std::ofstream(ConsentFile(dataDir)) << "garbage";
  const Outcome broken = Run({"consent", "get"});
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.err.find("is not a consent record"), std::string::npos) << broken.err;
}

TEST_F(ServiceCommands, RemindersListsThePendingOnesByTime) {
  EXPECT_EQ(Run({"reminders"}).out, "") << "no schedule: none pending";
  std::string error;
  ASSERT_TRUE(PrepareDataFolder(dataDir, error)) << error;
  auto at = [](int day, int hour) {
    return engine::DateTime{sys_days{year{2026} / 3 / day} + hours{hour}};
  };
  engine::DesktopNotifications::Schedule schedule;
  // An empty `timer` leaves out the bracketed suffix in the listing, and a non-zero `shownAs`
  // marks a reminder that is already on screen.
  auto add = [&](int id, engine::DateTime when, std::string timer, std::int64_t shownAs) {
    engine::DesktopNotifications::Reminder r;
    r.id = id;
    r.channel = "daily channel id";
    r.notification.title = "Come Back";
    r.notification.text = "Time to head back to the game";
    r.notification.fireTime = when;
    r.timer = std::move(timer);
    r.shownAs = shownAs;
    schedule.reminders.push_back(r);
  };
  // Added out of time order: number 1 fires on 6 March at 11:00 and number 3 on 5 March at 23:00,
  // so the listing must put 3 before 1 and leave 2 out.
  add(1, at(6, 11), "", 0);
  add(2, at(5, 11), "", 9);  // already on screen: not pending
  add(3, at(5, 23), "deepfin-reminder-ab-3", 0);
  ASSERT_TRUE(engine::DesktopNotifications::WriteSchedule(RemindersFile(dataDir), schedule, error));
  const Outcome listed = Run({"reminders"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "2026-03-05 23:00:00  Come Back: Time to head back to the game  "
            "[timer deepfin-reminder-ab-3]\n"
            "2026-03-06 11:00:00  Come Back: Time to head back to the game\n");

  // Well-formed JSON, but an array rather than a schedule: it must fail instead of passing for an
  // empty one.
  std::ofstream(RemindersFile(dataDir)) << "[]";
  EXPECT_EQ(Run({"reminders"}).code, 1);
}

// The commands that read, on a data folder that is not there yet: the answers of an empty folder,
// and no folder made.
TEST_F(ServiceCommands, TheReadingCommandsCreateNothing) {
  // Run reads dataDir at each call, so changing it here redirects every command below.
  dataDir = root / "new" / "a" / "b";
  struct Case {
    std::vector<std::string> words;
    std::string out;
  };
  for (const Case& c : {Case{{"analytics"}, ""}, Case{{"consent", "get"}, "not asked\n"},
                        Case{{"reminders"}, ""}}) {
    SCOPED_TRACE(c.words[0]);
    const Outcome read = Run(c.words);
    EXPECT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(read.out, c.out);
  }
  EXPECT_FALSE(fs::exists(root / "new"));
}

// A FIFO in a record's place: the command reports it at once instead of waiting for a writer.
TEST_F(ServiceCommands, ARecordThatIsNotARegularFileIsReportedWithoutWaiting) {
  const std::pair<std::vector<std::string>, fs::path> cases[] = {
      {{"consent", "get"}, ConsentFile(dataDir)},
      {{"reminders"}, RemindersFile(dataDir)},
  };
  // mkfifo does not create parent folders, so the data folder has to exist first.
  fs::create_directories(dataDir);
  for (const auto& [words, file] : cases) {
    SCOPED_TRACE(words[0]);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Runs on another thread so that a blocked open can be noticed by a timeout. The task gets its
    // own copy of the words.
    auto pending = std::async(std::launch::async, [this, words = words] { return Run(words); });
    if (pending.wait_for(5s) != std::future_status::ready) {
      // Let the waiting open go, so that the test ends.
      const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
      pending.wait();
      ADD_FAILURE() << "the command waited on the FIFO";
      continue;
    }
    const Outcome outcome = pending.get();
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("not a regular file"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace app
