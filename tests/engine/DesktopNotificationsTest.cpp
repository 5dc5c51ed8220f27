// The desktop's reminders: each one becomes a timer of the user's service manager, handed over
// as an argument list; without a service manager the schedule is only kept; a due timer shows
// its reminder through the session bus unless it was cancelled since.
#include "engine/platform/DesktopNotifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Each test gets a folder of its own and a runner that records commands instead of starting them,
// so no timer reaches the real service manager.
class DesktopNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-notify-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so pattern holds the real path
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    runner = std::make_shared<FakeProcessRunner>();
    Log::CaptureForTests();
    // Lines captured during an earlier test could otherwise satisfy Logged() in this one.
    Log::ClearCaptured();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Every call builds a new object on the same file and the same runner, so a second call in a
  // test acts as the next start of the game. The space in the data folder would show up any
  // splitting of the command.
  std::unique_ptr<DesktopNotifications> Service(bool timers) {
    DesktopNotifications::Settings s;
    s.scheduleFile = dir / "reminders.json";
    s.runner = runner;
    s.showCommand = {"/opt/deepfin", "reminders", "show", "--data-dir", "/home/a b/deepfin"};
    s.useTimers = timers;
    return std::make_unique<DesktopNotifications>(s);
  }
  static Notification Reminder(std::string title) {
    Notification n;
    n.title = std::move(title);
    n.text = "Time to head back to the game";
    n.largeIcon = "large_comback_icon";
    n.fireTime = DateTime{sys_days{year{2026} / 3 / 5} + hours{11} + minutes{30}};
    return n;
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  std::shared_ptr<FakeProcessRunner> runner;
};

TEST_F(DesktopNotificationsTest, AReminderBecomesATimerGivenAsAnArgumentList) {
  auto service = Service(true);
  service->RegisterNotificationChannel({"daily channel id", "daily channel", "", {}});
  const int id = service->SendNotification(Reminder("Come Back; rm -rf ~"), "daily channel id");
  // The commands are looked at only after Drain, since handing them over may still be in progress
  // when SendNotification returns.
  service->Drain();
  ASSERT_EQ(runner->commands.size(), 1u);
  const std::vector<std::string>& argv = runner->commands[0];
  const std::string unit = service->schedule().reminders[0].timer;
  // The title stays one argument with its semicolon, as no shell reads it, and so does the folder
  // with its space. The reminder's id comes last, which tells the show command what to show.
  EXPECT_EQ(argv, (std::vector<std::string>{
                      "systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                      "--description=Come Back; rm -rf ~", "--on-calendar=2026-03-05 11:30:00",
                      "--timer-property=AccuracySec=1s", "--", "/opt/deepfin", "reminders", "show",
                      "--data-dir", "/home/a b/deepfin", std::to_string(id)}));

  service->CancelAllScheduledNotifications();
  service->Drain();
  ASSERT_EQ(runner->commands.size(), 2u);
  // Cuts the unit name at its last hyphen: a name like a-b-1 gives a-b, and the pattern
  // a-b-*.timer then covers the timers of every id in one command.
  const std::string stem = unit.substr(0, unit.rfind('-'));
  EXPECT_EQ(runner->commands[1],
            (std::vector<std::string>{"systemctl", "--user", "stop", "--", stem + "-*.timer"}));
  EXPECT_TRUE(service->schedule().reminders.empty());
}

// The service manager would expand "$HOME" in a command's arguments into another folder.
TEST_F(DesktopNotificationsTest, ADollarInTheDataFolderReachesTheServiceManagerEscaped) {
  // Built by hand because Service() has a fixed command without a dollar sign.
  DesktopNotifications::Settings s;
  s.scheduleFile = dir / "reminders.json";
  s.runner = runner;
  s.showCommand = {"/opt/deepfin", "reminders", "show", "--data-dir", "/home/a/$HOME/${USER}$"};
  s.useTimers = true;
  DesktopNotifications service(s);
  service.RegisterNotificationChannel({"c", "c", "", {}});
  const int id = service.SendNotification(Reminder("Come Back"), "c");
  service.Drain();
  ASSERT_EQ(runner->commands.size(), 1u);
  const std::vector<std::string>& argv = runner->commands[0];
  // The last six arguments are the five of the command and the id. Each of the three dollars is
  // doubled, the one at the very end included, and the braces stay as they are.
  EXPECT_EQ(std::vector<std::string>(argv.end() - 6, argv.end()),
            (std::vector<std::string>{"/opt/deepfin", "reminders", "show", "--data-dir",
                                      "/home/a/$$HOME/$${USER}$$", std::to_string(id)}));
}

// With the schedule lost, the timers of the last start still run under the names the new ones
// take: the start stops every timer of this data folder before it makes new ones.
TEST_F(DesktopNotificationsTest, ALostScheduleStillHasTheOldTimersStoppedBeforeNewOnes) {
  for (const char* loss : {"deleted", "damaged"}) {
    SCOPED_TRACE(loss);
    runner->commands.clear();
    std::string firstUnit;
    {
      // This start ends without cancelling anything, so its timer counts as still running when the
      // schedule is lost.
      auto first = Service(true);
      first->RegisterNotificationChannel({"c", "c", "", {}});
      first->SendNotification(Reminder("Come Back"), "c");
      firstUnit = first->schedule().reminders[0].timer;
    }
    fs::remove(dir / "reminders.json");
    if (std::string(loss) == "damaged") std::ofstream(dir / "reminders.json") << "{\"nextId\":";
    // Drops the first start's commands, so the two counted below belong to the second start alone.
    runner->commands.clear();
    auto next = Service(true);
    // The schedule is empty by now, yet the stop command still has to go out, as it works by
    // pattern and not by the kept reminders. Nothing is known to be shown, so the call after it
    // adds no command.
    next->CancelAllScheduledNotifications();
    next->CancelAllDisplayedNotifications();
    next->RegisterNotificationChannel({"c", "c", "", {}});
    next->SendNotification(Reminder("Come Back"), "c");
    next->Drain();
    // Numbering begins again with the lost schedule, hence the equal name. That is why the order
    // checked below matters: a stop sent after the new timer was made would match and stop that
    // one too.
    ASSERT_EQ(next->schedule().reminders[0].timer, firstUnit) << "the same name again";
    ASSERT_EQ(runner->commands.size(), 2u);
    const std::string stem = firstUnit.substr(0, firstUnit.rfind('-'));
    EXPECT_EQ(runner->commands[0],
              (std::vector<std::string>{"systemctl", "--user", "stop", "--", stem + "-*.timer"}));
    EXPECT_EQ(runner->commands[1][0], "systemd-run");
    fs::remove(dir / "reminders.json");
  }
}

TEST_F(DesktopNotificationsTest, WithoutAServiceManagerTheScheduleIsOnlyKept) {
  {
    auto service = Service(false);
    service->RegisterNotificationChannel({"daily channel id", "daily channel", "", {}});
    // An unknown channel gives -1 and a log line, and nothing is kept: the file read further down
    // holds one reminder, the one sent next.
    EXPECT_EQ(service->SendNotification(Reminder("Come Back"), "other channel"), -1);
    EXPECT_TRUE(Logged("no channel 'other channel'"));
    EXPECT_GT(service->SendNotification(Reminder("Come Back"), "daily channel id"), 0);
  }
  EXPECT_TRUE(runner->commands.empty());
  std::string error;
  // Read after the service is gone, so the file has to be complete by the end of the block.
  const auto kept = DesktopNotifications::ReadSchedule(dir / "reminders.json", error);
  ASSERT_TRUE(kept) << error;
  ASSERT_EQ(kept->reminders.size(), 1u);
  EXPECT_EQ(kept->reminders[0].notification.title, "Come Back");
  // Reminder() uses a fixed time, so a fresh one serves as the expected value for the trip through
  // the file.
  EXPECT_EQ(kept->reminders[0].notification.fireTime, Reminder("").fireTime);
  EXPECT_TRUE(kept->reminders[0].timer.empty());
}

TEST_F(DesktopNotificationsTest, ADueTimerShowsItsReminderThroughTheBusUnlessItWasCancelled) {
  int id = 0;
  {
    auto service = Service(false);
    service->RegisterNotificationChannel({"daily channel id", "daily channel", "", {}});
    id = service->SendNotification(Reminder("It's time"), "daily channel id");
  }
  FakeProcessRunner bus;
  // A reply in the form gdbus prints it. The 7 is taken out of this text and has to turn up as
  // shownAs below.
  bus.reply.output = "(uint32 7,)\n";
  std::string error;
  ASSERT_TRUE(DesktopNotifications::ShowReminder(dir / "reminders.json", id, bus, error)) << error;
  ASSERT_EQ(bus.commands.size(), 1u);
  const std::vector<std::string>& argv = bus.commands[0];
  // Nine arguments up to and including the method's name, and nine from the "--" on.
  ASSERT_EQ(argv.size(), 18u);
  EXPECT_EQ(argv[0], "gdbus");
  EXPECT_EQ(argv[8], "org.freedesktop.Notifications.Notify");
  // After "--", every argument typed and the texts as quoted literals, so the bus tool reads
  // each as it is meant whatever it holds (the call itself is proven on a real bus).
  EXPECT_EQ(std::vector<std::string>(argv.begin() + 9, argv.end()),
            (std::vector<std::string>{"--", "'deepfin'", "uint32 0", "'large_comback_icon'",
                                      "'It\\'s time'", "'Time to head back to the game'", "@as []",
                                      "@a{sv} {}", "int32 -1"}));
  auto kept = DesktopNotifications::ReadSchedule(dir / "reminders.json", error);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->reminders[0].shownAs, 7);

  // Shown once; a cancelled one not at all.
  ASSERT_TRUE(DesktopNotifications::ShowReminder(dir / "reminders.json", id, bus, error));
  // An id the schedule does not hold, as after a cancellation: it counts as success, so a late
  // timer does not fail, but no command is run.
  ASSERT_TRUE(DesktopNotifications::ShowReminder(dir / "reminders.json", id + 1, bus, error));
  EXPECT_EQ(bus.commands.size(), 1u);
}

TEST_F(DesktopNotificationsTest, ADamagedScheduleIsReportedAndStartsEmpty) {
  // The JSON itself is sound, but the one reminder has nothing except an id. The whole schedule is
  // then given up with a warning.
  std::ofstream(dir / "reminders.json") << "{\"nextId\": 3, \"reminders\": [{\"id\": 1}]}";
  auto service = Service(false);
  EXPECT_TRUE(Logged("[warning] reminders:"));
  EXPECT_TRUE(service->schedule().reminders.empty());
  service->RegisterNotificationChannel({"c", "c", "", {}});
  EXPECT_GT(service->SendNotification(Reminder("Come Back"), "c"), 0);
  std::string error;
  // Sending has replaced the damaged file with one that can be read, so the next start does not
  // meet the same trouble.
  EXPECT_TRUE(DesktopNotifications::ReadSchedule(dir / "reminders.json", error)) << error;
}

}  // namespace
}  // namespace engine
