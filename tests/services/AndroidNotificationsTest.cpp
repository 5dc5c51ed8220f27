// The return reminders at each start: the five of the latest start replace everything of the
// earlier one (scheduled or already on screen), and a weak device gets none and loses none. Run
// against the desktop's service with its schedule in a temporary data folder and the helper
// programs recorded.
#include "services/AndroidNotifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/ProcessRunner.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::DesktopNotifications;

// The data folder and the recording runner belong to the fixture and not to the engine, so they
// outlive each engine that StartAt builds. That is how one test can play several starts of the
// game in a row.
class Reminders : public testing::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-reminders-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The folder and the runner must exist before the base SetUp, since ConfigureEngine puts both
    // into the engine's options.
    runner = std::make_shared<engine::FakeProcessRunner>();
    EngineFixture::SetUp();
  }
  void TearDown() override {
    // The engine goes first, so that the notification service is gone before its folder is
    // deleted.
    EngineFixture::TearDown();
    fs::remove_all(dir);
  }
  void ConfigureEngine(engine::Engine::Options& o) override {
    auto c = std::make_shared<engine::FakeDeviceClock>();
    c->now = clockNow;
    c->offset = 1h;
    o.platform.clock = c;
    DesktopNotifications::Settings s;
    // Each engine gets the same file, and through it a later start learns what the earlier one
    // scheduled.
    s.scheduleFile = dir / "reminders.json";
    s.runner = runner;
    s.showCommand = {"/opt/deepfin", "reminders", "show"};
    s.useTimers = true;
    o.platform.notifications = std::make_shared<DesktopNotifications>(s);
  }
  // One start of the game at `when` (UTC) on a device of `device`: a fresh engine and service on
  // the same data folder.
  void StartAt(engine::DateTime when, DeviceCaliber device = DeviceCaliber::highDevice) {
    clockNow = when;
    // The base versions are called on purpose: this class's TearDown would delete the folder, and
    // its SetUp would make a new one, losing the earlier schedule.
    EngineFixture::TearDown();
    // Cleared between the two engines, so that the list holds the commands of the new start alone.
    runner->commands.clear();
    EngineFixture::SetUp();
    // The class is set before the component is added, because the component reads it when it
    // starts.
    AdsManager::deviceCaliber = device;
    e->CreateObject("noti")->AddComponent<AndroidNotifications>();
    Frames(1);
    // The service is drained so that the recorded commands and the schedule are complete when a
    // test reads them.
    service().Drain();
  }
  DesktopNotifications& service() {
    return static_cast<DesktopNotifications&>(*e->platform().notifications);
  }
  std::string FileText() {
    std::ifstream in(dir / "reminders.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The commands recorded that start with `program` and hold `word`.
  int Commands(const std::string& program, const std::string& word) {
    int n = 0;
    for (const auto& argv : runner->commands) {
      if (argv.empty() || argv[0] != program) continue;
      for (const auto& a : argv) {
        if (a.find(word) != std::string::npos) {
          ++n;
          // Leaving the inner loop counts a command once, even if several of its arguments hold
          // the word.
          break;
        }
      }
    }
    return n;
  }

  fs::path dir;
  std::shared_ptr<engine::FakeProcessRunner> runner;
  // The fixture's own SetUp builds an engine before any StartAt, so the clock needs a value from
  // the beginning. A fixed one keeps the expected times constant.
  engine::DateTime clockNow =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{10};
};

TEST_F(Reminders, AStartSchedulesTheFiveComeBackRemindersOnTheDailyChannel) {
  StartAt(clockNow);
  const auto& s = service().schedule();
  ASSERT_EQ(s.channels.size(), 1u);
  EXPECT_EQ(s.channels[0].id, "daily channel id");
  EXPECT_EQ(s.channels[0].name, "daily channel");
  EXPECT_EQ(s.channels[0].description, "for daily notcifications");
  EXPECT_EQ(s.channels[0].importance, engine::NotificationImportance::High);
  // The local time is 11:00 (UTC 10:00, one hour ahead).
  const char* times[] = {"2026-03-05 11:30:00", "2026-03-05 23:00:00", "2026-03-06 11:00:00",
                         "2026-03-08 11:00:00", "2026-03-12 11:00:00"};
  ASSERT_EQ(s.reminders.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& r = s.reminders[i];
    EXPECT_EQ(r.channel, "daily channel id");
    EXPECT_EQ(r.notification.title, "Come Back");
    EXPECT_EQ(r.notification.text, "Time to head back to the game");
    EXPECT_EQ(r.notification.largeIcon, "large_comback_icon");
    EXPECT_EQ(r.notification.smallIcon, "");
    EXPECT_TRUE(r.notification.showTimestamp);
    // Counted from 11:00 local time, the reminders are due after 30 minutes, 12 hours, 1 day, 3
    // days and 7 days.
    EXPECT_EQ(DesktopNotifications::FormatLocal(r.notification.fireTime), times[i]);
    EXPECT_FALSE(r.timer.empty());
  }
  EXPECT_EQ(Commands("systemd-run", "--on-calendar="), 5);
}

TEST_F(Reminders, TwoStartsWithinHalfAnHourLeaveOneSetCountedFromTheSecond) {
  StartAt(clockNow);
  std::vector<std::string> firstTimers;
  for (const auto& r : service().schedule().reminders) firstTimers.push_back(r.timer);
  StartAt(clockNow + 10min);
  const auto& reminders = service().schedule().reminders;
  ASSERT_EQ(reminders.size(), 5u);
  EXPECT_EQ(DesktopNotifications::FormatLocal(reminders[0].notification.fireTime),
            "2026-03-05 11:40:00");
  // One stop for every timer of the data folder, by the pattern of their names.
  ASSERT_EQ(Commands("systemctl", "stop"), 1);
  std::string pattern;
  for (const auto& argv : runner->commands)
    if (argv[0] == "systemctl") pattern = argv.back();
  ASSERT_TRUE(pattern.ends_with("-*.timer")) << pattern;
  const std::string stem = pattern.substr(0, pattern.size() - std::string("*.timer").size());
  for (const std::string& timer : firstTimers) {
    SCOPED_TRACE(timer);
    EXPECT_TRUE(timer.starts_with(stem)) << "the earlier timer is stopped";
    for (const auto& r : reminders) EXPECT_NE(r.timer, timer);
  }
  EXPECT_EQ(Commands("systemd-run", "--on-calendar="), 5);
}

TEST_F(Reminders, AReminderAlreadyOnScreenIsTakenAwayAtTheNextStart) {
  StartAt(clockNow);
  const int first = service().schedule().reminders[0].id;
  // Its timer fired while the game was closed: what the timer runs shows it.
  engine::FakeProcessRunner bus;
  bus.reply.output = "(uint32 42,)\n";
  std::string error;
  ASSERT_TRUE(DesktopNotifications::ShowReminder(dir / "reminders.json", first, bus, error))
      << error;
  ASSERT_EQ(bus.commands.size(), 1u);
  EXPECT_EQ(bus.commands[0][0], "gdbus");

  StartAt(clockNow + 1h);
  EXPECT_EQ(Commands("gdbus", "CloseNotification"), 1);
  bool closed42 = false;
  for (const auto& argv : runner->commands)
    if (!argv.empty() && argv[0] == "gdbus" && argv.back() == "uint32 42") closed42 = true;
  EXPECT_TRUE(closed42);
  ASSERT_EQ(service().schedule().reminders.size(), 5u);
  for (const auto& r : service().schedule().reminders) EXPECT_EQ(r.shownAs, 0);
}

TEST_F(Reminders, AWeakDeviceNeitherSchedulesNorCancels) {
  StartAt(clockNow);
  const std::string before = FileText();
  StartAt(clockNow + 1h, DeviceCaliber::lowDevice);
  // StartAt emptied the list, so anything in it would come from the weak device's start.
  EXPECT_TRUE(runner->commands.empty());
  // The second start is an hour later, so a rewritten schedule would hold other times and the text
  // would differ.
  EXPECT_EQ(FileText(), before) << "the earlier run's reminders stay as they were";
}

}  // namespace
}  // namespace deepfin
