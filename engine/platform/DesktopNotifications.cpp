/*
 * Keeps channels and reminders in a JSON schedule and acts on them through helper programs:
 * systemd timers start a command at a reminder's time, and gdbus shows or closes notifications.
 * The sending, cancelling and channel methods change schedule_ on the caller's thread, save it
 * whole, and queue command lines for one worker thread, which runs them in order. The mutex guards
 * the queue and its flags, not schedule_. ShowReminder uses no member state: it reads the file,
 * shows one reminder and marks it there. A channel must be registered before a reminder can be
 * sent to it.
 */
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/RecordFile.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr auto kHelperTimeout = 10s;  // a helper program that takes longer is stopped

// NotificationsCall appends the method's name right after this head, so "--method" must stay last.
const std::vector<std::string> kNotificationsCall = {"gdbus",
                                                     "call",
                                                     "--session",
                                                     "--dest",
                                                     "org.freedesktop.Notifications",
                                                     "--object-path",
                                                     "/org/freedesktop/Notifications",
                                                     "--method"};

// A GVariant text string literal, so that gdbus takes the text as it is whatever it holds.
std::string VariantString(const std::string& text) {
  std::string out = "'";
  // Quotes and backslashes gain a backslash and a newline becomes an escape, so the text cannot
  // end the literal early: it's becomes 'it\'s'. Other bytes pass unchanged.
  for (char c : text) {
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Eight hex digits that keep the timers of different data folders apart. The path is made absolute
// first, so a relative and an absolute spelling of a folder can agree, but symbolic links are not
// resolved. A change to the hash would leave timers already set outside the pattern that cancels
// them.
std::string FolderMark(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string folder = std::filesystem::absolute(file, ec).parent_path().string();
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : folder) {
    hash ^= c;
    hash *= 16777619u;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

json ToJson(const DesktopNotifications::Schedule& s) {
  json channels = json::array();
  for (const auto& c : s.channels)
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"description", c.description},
                        {"importance", static_cast<int>(c.importance)}});
  json reminders = json::array();
  for (const auto& r : s.reminders) {
    json j = {{"id", r.id},
              {"channel", r.channel},
              {"title", r.notification.title},
              {"text", r.notification.text},
              {"smallIcon", r.notification.smallIcon},
              {"largeIcon", r.notification.largeIcon},
              {"showTimestamp", r.notification.showTimestamp},
              {"fireTime", DesktopNotifications::FormatLocal(r.notification.fireTime)}};
    // `timer` and `shownAs` are left out at their defaults; FromJson puts back "" and 0.
    if (!r.timer.empty()) j["timer"] = r.timer;
    if (r.shownAs != 0) j["shownAs"] = r.shownAs;
    reminders.push_back(std::move(j));
  }
  return {{"nextId", s.nextId}, {"channels", channels}, {"reminders", reminders}};
}

// Ids stay far below the int range, so counting on from a kept one cannot overflow.
constexpr std::int64_t kIdLimit = std::int64_t{1} << 30;

// The whole number under `key`, which must lie in [low, high]; `fallback` when the key is
// absent and a fallback is given. Throws otherwise (a fraction or a huge number included).
std::int64_t Whole(const json& j, const char* key, std::int64_t low, std::int64_t high,
                   std::optional<std::int64_t> fallback = std::nullopt) {
  if (fallback && !j.contains(key)) return *fallback;
  const json& v = j.at(key);
  if (!v.is_number_integer()) throw std::runtime_error(std::string(key) + " is not a number");
  // A value above INT64_MAX would wrap in the conversion: 18446744073709551615 would become -1,
  // which `shownAs` accepts. Clamped instead, it fails the range check below, as no caller's upper
  // bound is that high.
  const std::int64_t n = v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX
                             ? INT64_MAX
                             : v.get<std::int64_t>();
  if (n < low || n > high) throw std::runtime_error(std::string(key) + " is out of range");
  return n;
}

// Throws on a schedule of the wrong shape.
DesktopNotifications::Schedule FromJson(const json& j) {
  DesktopNotifications::Schedule s;
  s.nextId = static_cast<int>(Whole(j, "nextId", 1, kIdLimit));
  for (const auto& c : j.at("channels"))
    s.channels.push_back(
        {c.at("id").get<std::string>(), c.at("name").get<std::string>(),
         c.at("description").get<std::string>(),
         static_cast<NotificationImportance>(Whole(c, "importance", INT32_MIN, INT32_MAX))});
  for (const auto& r : j.at("reminders")) {
    DesktopNotifications::Reminder m;
    m.id = static_cast<int>(Whole(r, "id", 1, kIdLimit));
    m.channel = r.at("channel").get<std::string>();
    m.notification.title = r.at("title").get<std::string>();
    m.notification.text = r.at("text").get<std::string>();
    // The optional keys fall back only when absent; a value of the wrong type still throws.
    m.notification.smallIcon = r.value("smallIcon", "");
    m.notification.largeIcon = r.value("largeIcon", "");
    m.notification.showTimestamp = r.value("showTimestamp", false);
    const auto fire = DesktopNotifications::ParseLocal(r.at("fireTime").get<std::string>());
    if (!fire) throw std::runtime_error("a reminder's time cannot be read");
    m.notification.fireTime = *fire;
    m.timer = r.value("timer", "");
    // 0 means still waiting, -1 shown under an unknown id, and a positive number is the
    // notification service's own uint32 id, hence the upper bound.
    m.shownAs = Whole(r, "shownAs", -1, UINT32_MAX, 0);
    s.reminders.push_back(std::move(m));
  }
  return s;
}

// The method's arguments come after "--": the bus tool would read one that starts with '-'
// (an expiry of -1) as an option of its own.
std::vector<std::string> NotificationsCall(const std::string& method,
                                           std::vector<std::string> arguments) {
  std::vector<std::string> argv = kNotificationsCall;
  argv.push_back("org.freedesktop.Notifications." + method);
  argv.push_back("--");
  for (auto& a : arguments) argv.push_back(std::move(a));
  return argv;
}

// The service manager expands $NAME and ${NAME} in a command's arguments; "$$" is a plain '$'.
std::string ServiceManagerArgument(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Doubling keeps a path literal: /tmp/$a is handed over as /tmp/$$a and arrives as /tmp/$a.
    out += c;
    if (c == '$') out += '$';
  }
  return out;
}

}  // namespace

// Prints the fields of `t` as they stand, without a time zone conversion, such as 2031-05-07
// 08:09:00. The schedule file and systemd-run's --on-calendar both use this form, and systemd
// reads it as local time. Fractions of a second are dropped.
std::string DesktopNotifications::FormatLocal(DateTime t) {
  using namespace std::chrono;
  const auto secs = floor<seconds>(t);
  // Floor rather than truncation keeps the time of day from going negative: one second before 1970
  // gives 1969-12-31 23:59:59.
  const auto day = floor<days>(secs);
  const year_month_day ymd{day};
  const hh_mm_ss hms{secs - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return text;
}

std::optional<DateTime> DesktopNotifications::ParseLocal(const std::string& text) {
  using namespace std::chrono;
  int y = 0;
  unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // The final %c catches trailing text: a clean time fills six fields, while one ending in "Z"
  // fills seven and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u %2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return std::nullopt;
  const year_month_day ymd{year{y}, month{mo}, day{d}};
  // The time fields are unsigned, so upper bounds are enough; ok() refuses dates such as
  // 2031-02-30.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return DateTime{sys_days{ymd} + hours{h} + minutes{mi} + seconds{s}};
}

std::optional<DesktopNotifications::Schedule> DesktopNotifications::ReadSchedule(
    const std::filesystem::path& file, std::string& error) {
  const RecordText record = ReadRecordFile(file);
  // No file yet is a normal first start and gives an empty schedule, unlike an unusable one.
  if (record.found == RecordText::Found::None) return Schedule{};
  if (record.found == RecordText::Found::Unusable) {
    error = record.error;
    return std::nullopt;
  }
  // The parser, the key lookups and the checks in FromJson all throw types derived from
  // std::exception, so this one handler covers each way the text can be wrong.
  try {
    return FromJson(json::parse(record.text));
  } catch (const std::exception& e) {
    error = file.string() + " is not a reminder schedule (" + e.what() + ")";
    return std::nullopt;
  }
}

bool DesktopNotifications::WriteSchedule(const std::filesystem::path& file,
                                         const Schedule& schedule, std::string& error) {
  return WriteRecordFile(file, ToJson(schedule).dump(2) + "\n", error);
}

bool DesktopNotifications::UserManagerAvailable() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code ec;
  // Both are needed: the manager's socket under the runtime directory, and systemd-run to set
  // timers with.
  return std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec) &&
         !FindProgram("systemd-run").empty();
}

// Shows the reminder `id` and records the id the notification service gave it. A reminder that was
// cancelled or already shown counts as success, so a timer that fires late or twice does nothing.
bool DesktopNotifications::ShowReminder(const std::filesystem::path& file, int id,
                                        ProcessRunner& runner, std::string& error) {
  auto schedule = ReadSchedule(file, error);
  if (!schedule) return false;
  Reminder* reminder = nullptr;
  for (Reminder& r : schedule->reminders)
    if (r.id == id && r.shownAs == 0) reminder = &r;
  if (!reminder) {
    spdlog::info("reminder {} is no longer scheduled", id);
    return true;
  }
  const Notification& n = reminder->notification;
  // "uint32 0" replaces no earlier notification, and -1 leaves the expiry to the service. The
  // empty actions and hints carry a type prefix because an empty GVariant container does not
  // reveal its type.
  const ProcessRunner::Result shown = runner.Run(
      NotificationsCall("Notify", {VariantString("deepfin"), "uint32 0", VariantString(n.largeIcon),
                                   VariantString(n.title), VariantString(n.text), "@as []",
                                   "@a{sv} {}", "int32 -1"}),
      kHelperTimeout);
  if (!shown.ok()) {
    error = "the notification service did not take the reminder: " +
            (shown.error.empty() ? shown.output : shown.error);
    return false;
  }
  // gdbus answers "(uint32 12,)".
  const std::size_t at = shown.output.find("uint32 ");
  // In "(uint32 12,)" the match is at 1, so the number starts at 1 + 7 = 8 and reading stops at
  // the comma, giving 12. An answer without a number, or with 0, ends up as -1, since 0 would mark
  // the reminder as still waiting.
  const long long shownAs =
      at == std::string::npos ? -1 : std::strtoll(shown.output.c_str() + at + 7, nullptr, 10);
  // -1: shown, under an id we do not know.
  reminder->shownAs = shownAs > 0 && shownAs <= UINT32_MAX ? shownAs : -1;
  // False from here means the mark was not stored; the notification itself has already been taken.
  return WriteSchedule(file, *schedule, error);
}

// The initialiser of unitStem_ reads settings_, so settings_ must be declared before it in the
// class.
DesktopNotifications::DesktopNotifications(Settings settings)
    : settings_(std::move(settings)),
      unitStem_(settings_.unitPrefix + "-" + FolderMark(settings_.scheduleFile)) {
  std::string error;
  if (auto kept = ReadSchedule(settings_.scheduleFile, error)) {
    schedule_ = std::move(*kept);
  } else {
    spdlog::warn("reminders: {}; starting from an empty schedule", error);
  }
  // Work() uses the runner without checking it. Each call to Hand() is guarded by useTimers or by
  // the runner itself, so clearing the flag here keeps the queue empty when there is none.
  if (!settings_.runner) settings_.useTimers = false;
  // Started last, because the worker reads settings_ without the lock.
  worker_ = std::thread([this] { Work(); });
}

// Waits for the commands still queued, so a timer set or cancelled just before closing is not
// lost; a slow helper delays the shutdown.
DesktopNotifications::~DesktopNotifications() {
  {
    // Set under the mutex, so the worker cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

// Reminders already shown stay in the schedule, because CancelAllDisplayedNotifications needs
// their ids. The stop command is queued ahead of the timers of later reminders, and the single
// worker keeps that order, so it cannot stop those.
void DesktopNotifications::CancelAllScheduledNotifications() {
  std::vector<Reminder> kept;
  for (Reminder& r : schedule_.reminders)
    if (r.shownAs != 0) kept.push_back(std::move(r));
  schedule_.reminders = std::move(kept);
  // Every timer of this data folder, by the pattern of their names, also those the schedule no
  // longer knows (it was damaged or deleted): the new reminders' timers take the same names.
  if (settings_.useTimers) Hand({"systemctl", "--user", "stop", "--", unitStem_ + "-*.timer"});
  Save();
}

void DesktopNotifications::CancelAllDisplayedNotifications() {
  std::vector<Reminder> kept;
  for (Reminder& r : schedule_.reminders) {
    if (r.shownAs == 0) {
      kept.push_back(std::move(r));
      continue;
    }
    // A reminder marked -1 has no id to close it by, so it is only dropped from the schedule.
    if (r.shownAs > 0 && settings_.runner)
      Hand(NotificationsCall("CloseNotification", {"uint32 " + std::to_string(r.shownAs)}));
  }
  schedule_.reminders = std::move(kept);
  Save();
}

// Registering a known id replaces that channel in place, so ids stay unique and reminders that
// name it remain valid.
void DesktopNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  for (NotificationChannel& c : schedule_.channels) {
    if (c.id == channel.id) {
      c = channel;
      Save();
      return;
    }
  }
  schedule_.channels.push_back(channel);
  Save();
}

// Returns the new reminder's id, or -1 when the channel is not registered. Without timers or a
// command to run, the reminder is just kept in the schedule.
int DesktopNotifications::SendNotification(const Notification& notification,
                                           const std::string& channelId) {
  bool known = false;
  for (const NotificationChannel& c : schedule_.channels) known = known || c.id == channelId;
  if (!known) {
    spdlog::warn("reminder '{}' refused: no channel '{}'", notification.title, channelId);
    return -1;
  }
  Reminder r;
  // The highest id given out is 1073741823; nextId then equals the limit, which FromJson still
  // accepts, and the next call starts again at 1.
  if (schedule_.nextId >= kIdLimit) schedule_.nextId = 1;  // the ids of a very long life
  r.id = schedule_.nextId++;
  r.channel = channelId;
  r.notification = notification;
  if (settings_.useTimers && !settings_.showCommand.empty()) {
    // The name must keep matching the "-*.timer" pattern in CancelAllScheduledNotifications, or
    // the timer could no longer be cancelled.
    r.timer = unitStem_ + "-" + std::to_string(r.id);
    // --collect lets the manager drop the unit even after a failed run, which frees its name.
    // AccuracySec narrows systemd's default window of one minute.
    std::vector<std::string> argv = {"systemd-run",
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + r.timer,
                                     "--description=" + notification.title,
                                     "--on-calendar=" + FormatLocal(notification.fireTime),
                                     "--timer-property=AccuracySec=1s",
                                     "--"};
    // The program's path is taken as it is; only its arguments are expanded.
    argv.push_back(settings_.showCommand.front());
    for (std::size_t i = 1; i < settings_.showCommand.size(); ++i)
      argv.push_back(ServiceManagerArgument(settings_.showCommand[i]));
    // The id goes last, so the same showCommand serves each reminder.
    argv.push_back(std::to_string(r.id));
    Hand(std::move(argv));
  }
  schedule_.reminders.push_back(std::move(r));
  Save();
  // `r` was moved from above, so the id is read from the stored reminder.
  return schedule_.reminders.back().id;
}

// Writes the whole schedule. A failure is only logged and the change stays in memory, so a later
// successful save includes it.
void DesktopNotifications::Save() {
  std::string error;
  if (!WriteSchedule(settings_.scheduleFile, schedule_, error))
    spdlog::warn("reminders: the schedule is not kept: {}", error);
}

void DesktopNotifications::Hand(std::vector<std::string> argv) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(argv));
  }
  // Notified after the lock is released, so the woken worker does not have to wait for it.
  wake_.notify_one();
}

void DesktopNotifications::Drain() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last command leaves it before it runs, and busy_ covers that
  // time.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void DesktopNotifications::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Tested on the queue rather than on stopping_, so commands left at shutdown still run first.
    if (queue_.empty()) return;  // stopping, with nothing left to run
    std::vector<std::string> argv = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // The lock is released while the helper runs; otherwise Hand() would block the caller for as
    // long as the helper takes.
    lock.unlock();
    const ProcessRunner::Result r = settings_.runner->Run(argv, kHelperTimeout);
    // A failed command is logged and not retried, and the worker goes on with the next.
    if (!r.ok()) {
      spdlog::warn("reminders: '{} {}' failed: {}", argv[0], argv.size() > 1 ? argv[1] : "",
                   r.error.empty() ? r.output : r.error);
    }
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace engine
