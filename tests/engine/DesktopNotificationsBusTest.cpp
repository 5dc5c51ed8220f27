// A due reminder on a real session bus: the test starts its own bus daemon and a stand-in
// notification service on it, and the call made through the bus tool must arrive there with
// the reminder's texts and types; taking a shown reminder away must close it there.
#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/ProcessRunner.h"
#include "support/TempFolder.h"

// POSIX leaves this declaration to the program. It is passed on so that the daemon gets the test's
// own environment.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// A private session bus: a dbus-daemon of its own on a socket in `folder`, stopped with it.
class SessionBus {
 public:
  // Writes the configuration, spawns the daemon and blocks until it has printed its address, which
  // doubles as the wait for its start. Any failure leaves address() empty, and the caller has to
  // check that.
  explicit SessionBus(const fs::path& folder) {
    const fs::path config = folder / "bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:path="
                          << (folder / "bus").string()
                          << "</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\"/>\n"
                             "    <allow receive_sender=\"*\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    int out[2];
    // Close-on-exec on both ends keeps them out of the daemon, which gets descriptor 3 alone. If
    // it held a read end or a second write end, the end of the pipe could go unnoticed.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    // Far from 3, so that the dup2 below really copies it (and drops close-on-exec).
    const int high = ::fcntl(out[1], F_DUPFD_CLOEXEC, 10);
    ::close(out[1]);
    out[1] = high;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);  // dup2 clears close-on-exec
    const std::string program = FindProgram("dbus-daemon");
    const std::string configArg = "--config-file=" + config.string();
    // With --nofork the spawned process is the daemon itself, so pid_ is the right one to signal
    // and to wait for. The 3 is the descriptor set up by the file action above.
    std::vector<std::string> args = {program, "--nofork", "--nopidfile", configArg,
                                     "--print-address=3"};
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave the pid unspecified, so pid_ is put back
    // to -1, which both the read loop and the destructor take as "no daemon".
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    // The parent's write end is closed before reading. As long as it stayed open, a daemon that
    // died without a word would leave the read below waiting for ever.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[512];
    std::string line;
    ssize_t n = 0;
    // The address may come in several pieces, so reading goes on until a newline, the end of the
    // pipe or an error. Without a daemon nothing is read.
    while (pid_ > 0 && line.find('\n') == std::string::npos &&
           (n = ::read(out[0], buffer, sizeof buffer)) > 0)
      line.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    // Only a complete line counts; a piece cut off by the daemon's end leaves the address empty.
    if (const auto end = line.find('\n'); end != std::string::npos) address_ = line.substr(0, end);
  }
  ~SessionBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure the daemon has ended before the folder with its
    // socket is removed.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // A copy would signal and wait for the same process a second time, when its number might belong
  // to another.
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// The desktop's notification service as far as the game uses it: Notify answers the next id,
// CloseNotification takes one; both are recorded. It does not describe itself (no
// introspection), so the caller has to give every argument's type.
class StandInNotifications {
 public:
  struct Notify {
    std::string signature, app, icon, summary, body;
    std::uint32_t replaces = 0;
    std::int32_t expires = 0;
  };

  // Connects, registers and claims the service's name, in that order, since a bus accepts no
  // request before the registration. A failed step closes the connection, which ready() reports.
  // The thread starts last, so a ready service already owns its name. The connection is private
  // because a shared one must not be closed by its user.
  explicit StandInNotifications(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ && !dbus_bus_register(connection_, &error)) Close();
    if (connection_ && dbus_bus_request_name(connection_, "org.freedesktop.Notifications",
                                             DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                             &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      Close();
    dbus_error_free(&error);
    if (connection_) thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: the thread uses the connection until it is joined, so closing comes last.
  // It notices stop_ after one wait of at most about 20 ms.
  ~StandInNotifications() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    Close();
  }
  StandInNotifications(const StandInNotifications&) = delete;
  StandInNotifications& operator=(const StandInNotifications&) = delete;

  bool ready() const { return connection_ != nullptr; }
  // Hands out a copy made under the lock, because the serving thread may append at any moment.
  std::vector<Notify> notified() {
    std::lock_guard lock(mutex_);
    return notified_;
  }
  std::vector<std::uint32_t> closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }
  static constexpr std::uint32_t kFirstId = 41;

 private:
  // May be called twice, as the constructor does after a failure and the destructor again later.
  // libdbus wants a private connection closed before its last reference is dropped.
  void Close() {
    if (!connection_) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
    connection_ = nullptr;
  }
  void Serve() {
    // The 20 ms limit is what lets the loop see stop_ on a quiet bus; a lost connection ends it
    // too. One read can bring in several messages, so the inner loop empties the queue before the
    // next wait.
    while (!stop_ && dbus_connection_read_write(connection_, 20)) {
      while (DBusMessage* m = dbus_connection_pop_message(connection_)) {
        Answer(m);
        dbus_message_unref(m);
      }
    }
  }
  // Runs on the serving thread. Signals, such as the bus's notice that the name was acquired, get
  // no reply, while every method call gets one, or its caller would sit until its timeout.
  void Answer(DBusMessage* m) {
    if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    const char* kInterface = "org.freedesktop.Notifications";
    DBusMessage* reply = nullptr;
    // The signature stands for app, replaced id, icon, summary, body, actions, hints and expiry. A
    // call with other types falls through to the error reply, so it is never recorded, and the
    // reads below can rely on the types without checking each.
    if (dbus_message_is_method_call(m, kInterface, "Notify") &&
        dbus_message_has_signature(m, "susssasa{sv}i")) {
      Notify n;
      n.signature = dbus_message_get_signature(m);
      DBusMessageIter it;
      dbus_message_iter_init(m, &it);
      // Reads one string and moves on to the next argument. The characters belong to the message,
      // which is released after the answer, so they are copied.
      auto text = [&it] {
        const char* s = nullptr;
        dbus_message_iter_get_basic(&it, &s);
        dbus_message_iter_next(&it);
        return std::string(s ? s : "");
      };
      n.app = text();
      dbus_message_iter_get_basic(&it, &n.replaces);
      dbus_message_iter_next(&it);
      n.icon = text();
      n.summary = text();
      n.body = text();
      dbus_message_iter_next(&it);  // actions
      dbus_message_iter_next(&it);  // hints
      dbus_message_iter_get_basic(&it, &n.expires);
      std::uint32_t id = 0;
      {
        std::lock_guard lock(mutex_);
        notified_.push_back(n);
        // The size is taken after the push: the first call gets 41 + 1 - 1 = 41, the second 42.
        // Starting well above 1 keeps these ids apart from small reminder ids.
        id = kFirstId + static_cast<std::uint32_t>(notified_.size()) - 1;
      }
      reply = dbus_message_new_method_return(m);
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    } else if (dbus_message_is_method_call(m, kInterface, "CloseNotification") &&
               dbus_message_has_signature(m, "u")) {
      std::uint32_t id = 0;
      dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      {
        std::lock_guard lock(mutex_);
        closed_.push_back(id);
      }
      reply = dbus_message_new_method_return(m);
    } else {
      // A request for introspection ends here as well, and so does a Notify whose arguments have
      // the wrong types.
      reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "not served here");
    }
    dbus_connection_send(connection_, reply, nullptr);
    // Sending only queues the reply; the flush puts it on the socket at once instead of leaving it
    // for the next turn of the loop.
    dbus_connection_flush(connection_);
    dbus_message_unref(reply);
  }

  // Not covered by mutex_, which guards the two lists only: it is set before the thread starts and
  // cleared after the join.
  DBusConnection* connection_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Notify> notified_;
  std::vector<std::uint32_t> closed_;
};

// Points the session bus of every program started from here at `address`, for one scope.
class SessionBusAddress {
 public:
  explicit SessionBusAddress(const std::string& address) {
    // The old value is copied, since the pointer from getenv may no longer hold once setenv has
    // run. An empty optional means the variable was not set, which differs from set but empty.
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) old_ = old;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionBusAddress() {
    if (old_)
      ::setenv("DBUS_SESSION_BUS_ADDRESS", old_->c_str(), 1);
    else
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

 private:
  std::optional<std::string> old_;
};

TEST(DesktopNotificationsBusTest, ADueReminderArrivesAtTheNotificationServiceAndIsClosedLater) {
  if (FindProgram("dbus-daemon").empty()) GTEST_SKIP() << "dbus-daemon is not installed";
  ASSERT_FALSE(FindProgram("gdbus").empty()) << "gdbus (libglib2.0-bin) is not installed";
  // The locals below go away in reverse order: the environment is restored, the service leaves
  // while its daemon still runs, the daemon stops, and the folder goes last.
  deepfin::testing::TempFolder folder("deepfin-bus");
  SessionBus bus(folder.path());
  ASSERT_FALSE(bus.address().empty()) << "the bus daemon did not start";
  StandInNotifications service(bus.address());
  ASSERT_TRUE(service.ready());
  SessionBusAddress session(bus.address());

  auto runner = std::make_shared<ForkExecRunner>();
  DesktopNotifications::Settings settings;
  settings.scheduleFile = folder.path() / "reminders.json";
  settings.runner = runner;
  int id = 0;
  {
    // This object ends with its block, so ShowReminder has only the schedule file to go by, as it
    // does when a timer starts it in a process of its own.
    DesktopNotifications reminders(settings);
    reminders.RegisterNotificationChannel({"daily channel id", "daily channel", "", {}});
    Notification n;
    // Texts a careless call would spoil: an apostrophe that could end a quoted literal, and below
    // it a body that looks like an option of the bus tool. Both have to arrive unchanged.
    n.title = "It's -1 o'clock";
    n.text = "--help";
    n.largeIcon = "large_comback_icon";
    n.fireTime = DateTime{sys_days{year{2026} / 3 / 5} + hours{11}};
    id = reminders.SendNotification(n, "daily channel id");
  }

  std::string error;
  ASSERT_TRUE(DesktopNotifications::ShowReminder(settings.scheduleFile, id, *runner, error))
      << error;
  // No waiting is needed here, because the service records a call before it replies to it.
  const auto notified = service.notified();
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0].app, "deepfin");
  EXPECT_EQ(notified[0].replaces, 0u);
  EXPECT_EQ(notified[0].icon, "large_comback_icon");
  EXPECT_EQ(notified[0].summary, "It's -1 o'clock");
  EXPECT_EQ(notified[0].body, "--help");
  EXPECT_EQ(notified[0].expires, -1);
  {
    DesktopNotifications reminders(settings);
    ASSERT_EQ(reminders.schedule().reminders.size(), 1u);
    // The id the service answered was written to the schedule by ShowReminder, and this new object
    // read it from there; it is what the closing call has to name.
    EXPECT_EQ(reminders.schedule().reminders[0].shownAs, StandInNotifications::kFirstId);
    reminders.CancelAllDisplayedNotifications();
    // The closing command may still be under way until Drain returns, so closed() is read only
    // after it.
    reminders.Drain();
  }
  EXPECT_EQ(service.closed(), std::vector<std::uint32_t>{StandInNotifications::kFirstId});
}

}  // namespace
}  // namespace engine
