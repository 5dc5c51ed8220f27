// The deepfin binary end to end: a headless run makes the profile, a second run counts it, and
// bad input gets a message and a non-zero exit with nothing written.
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/DataFolder.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Network.h"
#include "profile/DateText.h"
#include "profile/Version.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;  // stdout and stderr together
};

// `unprivileged`: as a user permission bits stop (root runs it as "nobody").
Result Deepfin(const std::string& args, bool unprivileged = false) {
  // No user service manager: no reminder of a test run reaches this machine's desktop.
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR= ";
  if (unprivileged && geteuid() == 0) cmd += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  cmd += DEEPFIN_BINARY;
  cmd += " ";
  cmd += args;
  cmd += " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-bin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have left a folder read-only.
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
      if (entry.is_directory(ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
  fs::path root;
};

// The version is the build's own, printed alone, and nothing is made for it: no data folder.
TEST_F(Binary, VersionPrintsTheBuildsVersionAndTouchesNothing) {
  const fs::path data = root / "data";
  const std::vector<std::string> lines = {"--version", "--version --data-dir " + data.string(),
                                          "profile list --version"};
  for (const std::string& args : lines) {
    SCOPED_TRACE(args);
    const Result r = Deepfin(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("deepfin ") + deepfin::kVersion + "\n");
  }
  EXPECT_FALSE(fs::exists(data));
  const Result help = Deepfin("--help");
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
}

TEST_F(Binary, AHeadlessRunMakesTheProfileAndASecondRunCountsIt) {
  const std::string d = " --data-dir " + (root / "data").string();
  Result run = Deepfin("--headless --seconds 3" + d);
  ASSERT_EQ(run.code, 0) << run.out;
  Result list = Deepfin("profile list" + d);
  ASSERT_EQ(list.code, 0) << list.out;
  for (const char* line : {"playerLevel=10\n", "Fish0=1\n", "Crown0=1\n", "Sword0=1\n", "IOTut=1\n",
                           "UserSession=1\n"})
    EXPECT_NE(list.out.find(line), std::string::npos) << line << " missing from\n" << list.out;
  ASSERT_EQ(Deepfin("--headless --seconds 3" + d).code, 0);
  EXPECT_EQ(Deepfin("profile get UserSession" + d).out, "2\n");
  EXPECT_TRUE(fs::exists(root / "data" / "deepfin.log"));
}

// Box2D is a shared library here and a static one in the browser and Android builds. A Box2D
// function or object the binary defines takes the library's place here (through the dynamic
// linker) and is a second definition in a static link. Box2D's virtual tables and type
// information, which the compiler emits wherever its headers' classes are used, are merged by
// any linker and cannot clash; an optimised build defines none of them either (see
// CMakeLists.txt), while an unoptimised one keeps the headers' constructors out of line and
// with them their tables.
TEST_F(Binary, DefinesNoBox2DSymbolOfItsOwn) {
  if (std::system("nm --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no nm on this machine";
  std::string cmd = std::string("nm -D -C --defined-only ") + DEEPFIN_BINARY + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string listing;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) listing.append(buf.data(), n);
  ASSERT_EQ(pclose(p), 0) << listing;
  ASSERT_FALSE(listing.empty());
#if defined(NDEBUG)  // an optimised build
  const std::string merged;
#else
  const std::string merged = "VWvwu";  // nm's letters for definitions any linker merges
#endif
  // "address type name": a Box2D name is one of its b2 classes, functions or constants.
  const std::regex box2d(R"((^|[^A-Za-z0-9_])b2[A-Z_])");
  std::istringstream lines(listing);
  std::string line, address, type, found;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    if (!(fields >> address >> type) || !std::getline(fields >> std::ws, name)) continue;
    if (merged.find(type) != std::string::npos) continue;
    if (std::regex_search(name, box2d)) found += line + "\n";
  }
  EXPECT_EQ(found, "");
}

TEST_F(Binary, AMatchRunsHeadlessWithTheBotAndReports) {
  Result r = Deepfin(
      "--headless --seconds 5 --scene IOMode --mode IO --bot --seed 7 --report - "
      "--data-dir " +
      (root / "data").string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"scene\": \"IOMode\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"playerLevel\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"result\": \"running\""), std::string::npos) << r.out;
}

// The JSON report among the run's output.
nlohmann::json ReportIn(const std::string& out) {
  const std::size_t from = out.find('{'), to = out.rfind('}');
  if (from == std::string::npos || to == std::string::npos) return {};
  return nlohmann::json::parse(out.substr(from, to - from + 1), nullptr, false);
}

// The report's frame figures cover the frames after the first five seconds only.
TEST_F(Binary, AStressArenaReportsTheCostOfItsSteadyFrames) {
  Result r = Deepfin(
      "--headless --seconds 6 --scene SwordMode --mode UnlimitedSword --bot --crowd 100 --seed 7 "
      "--report - --data-dir " +
      (root / "data").string());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report = ReportIn(r.out);
  EXPECT_EQ(report["steadyFrames"], 60) << r.out;
  EXPECT_GT(report["frameMsMean"].get<double>(), 0) << r.out;
  EXPECT_GE(report["frameMsP99"].get<double>(), report["frameMsMean"].get<double>()) << r.out;
  EXPECT_GE(report["allocationsPerFrame"].get<double>(), 0) << r.out;
  EXPECT_EQ(report["crowd"]["enemies"], 100) << r.out;

  Result brief = Deepfin("--headless --seconds 2 --scene SwordMode --report - --data-dir " +
                         (root / "data").string());
  ASSERT_EQ(brief.code, 0) << brief.out;
  const auto none = ReportIn(brief.out);
  EXPECT_EQ(none["steadyFrames"], 0) << brief.out;
  EXPECT_TRUE(none["frameMsMean"].is_null()) << brief.out;
  EXPECT_FALSE(none.contains("crowd")) << brief.out;
}

// Without a scene the bot comes in through the menu, plays its mode and comes back. Offline,
// on a phone with too little memory to be held at the no-network panel.
TEST_F(Binary, TheBotPlaysThroughTheMenuAndReportsWhatItDidThere) {
  Result r = Deepfin(
      "--headless --offline --device-memory 40 --bot --mode IO --seed 3 --seconds 200 --report - "
      "--data-dir " +
      (root / "data").string());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto report =
      nlohmann::json::parse(r.out.substr(r.out.find('{'), r.out.rfind('}') - r.out.find('{') + 1));
  EXPECT_EQ(report["scene"], "MainMenu") << r.out;
  EXPECT_EQ(report["mode"], "IO");
  EXPECT_TRUE(report["result"] == "won" || report["result"] == "lost") << r.out;
  ASSERT_TRUE(report["menuActions"].is_array());
  ASSERT_FALSE(report["menuActions"].empty());
  const auto& actions = report["menuActions"];
  EXPECT_NE(std::find(actions.begin(), actions.end(), "play:IO"), actions.end()) << r.out;
  EXPECT_TRUE(report.contains("gameLevel") && report.contains("difficulty")) << r.out;
}

// The start-up: the video network starts and the menu opens, unless the offline rule holds
// the start at its panel; a phone with too little memory is never held.
TEST_F(Binary, AStartReachesTheMenuOrStopsAtTheOfflinePanel) {
  struct Case {
    std::string args;
    const char* scene;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"",
       "MainMenu",
       {"Adapter: InGameVideo is initialized.", "Ads initialized", "device class 2"}},
      {"--offline", "Startup", {"no network: the game waits for one"}},
      {"--offline --device-memory 40", "MainMenu", {"device memory 40 MB: device class 0"}},
      {"--offline --device-memory 1200", "Startup", {"device class 1"}},
  };
  const bool online = engine::DesktopNetworkReachability().Reachable();
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    if (!online && c.args.find("--offline") == std::string::npos) continue;
    const fs::path data = root / std::to_string(++run);
    Result r =
        Deepfin("--headless --seconds 3 --report - " + c.args + " --data-dir " + data.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("\"scene\": \"") + c.scene + "\""), std::string::npos)
        << r.out;
    std::ifstream logFile(data / "deepfin.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)),
                          std::istreambuf_iterator<char>());
    for (const std::string& line : c.logged)
      EXPECT_NE(log.find(line), std::string::npos) << line << " missing from\n" << log;
  }
}

// A world-time service on this machine dates the first login.
TEST_F(Binary, AHeadlessRunTakesTheFirstLoginDateFromTheTimeService) {
  if (!engine::DesktopNetworkReachability().Reachable())
    GTEST_SKIP() << "no network interface: the clock does not ask";
  httplib::Server server;
  server.Get("/api/timezone/Etc/UTC", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_content(R"({"datetime":"2027-01-15T09:08:09.000000+02:00"})", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string d = " --data-dir " + (root / "data").string();
  Result run =
      Deepfin("--headless --seconds 3 --time-service http://127.0.0.1:" + std::to_string(port) + d);
  server.stop();
  serving.join();
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Deepfin("profile get FirstLoginDate" + d).out, "2027-01-15 07:08:09\n");
  // The wheel's first free spin is dated a day before this machine's local clock, the calendar
  // the wheel counts by.
  const std::string spin = Deepfin("profile get LastWheelSpinDate" + d).out;
  const auto spun = deepfin::DateText::Parse(spin.substr(0, spin.find('\n')));
  ASSERT_TRUE(spun) << spin;
  const auto dayBefore = engine::SystemDeviceClock().LocalNow() - std::chrono::hours{24};
  EXPECT_LT(dayBefore - *spun, std::chrono::minutes{1});
  EXPECT_GE(dayBefore - *spun, std::chrono::seconds{0});
}

// One game per data folder: a second one, or a profile change, waits for no running game.
TEST_F(Binary, ASecondGameOnAFolderInUseStopsAndTheFirstSavesAll) {
  const fs::path data = root / "data";
  const std::string d = " --data-dir " + data.string();
  ASSERT_EQ(Deepfin("profile set coins 40" + d).code, 0);
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec ") +
                          DEEPFIN_BINARY + " --headless --offline --seconds 100000" + d +
                          " > /dev/null 2>&1";
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Until the first game holds the folder.
  bool held = false;
  for (int i = 0; i < 500 && !held; ++i) {
    std::string error;
    held = app::DataFolderLock::Acquire(data, error) == nullptr;
    if (!held) usleep(10000);
  }
  ASSERT_TRUE(held);
  // The lock cannot be taken away by deleting or replacing a file in the folder.
  for (const char* how : {"as it is", "with its lock file deleted"}) {
    SCOPED_TRACE(how);
    std::error_code ec;
    fs::remove(data / "deepfin.lock", ec);
    Result second = Deepfin("--headless --offline --seconds 1" + d);
    EXPECT_EQ(second.code, 1);
    EXPECT_NE(second.out.find("another deepfin is using"), std::string::npos) << second.out;
    Result change = Deepfin("profile set coins 5" + d);
    EXPECT_EQ(change.code, 1) << change.out;
  }
  EXPECT_EQ(Deepfin("profile get coins" + d).out, "40\n") << "reading goes on meanwhile";
  kill(first, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Deepfin("profile get UserSession" + d).out, "1\n") << "the second game counted nothing";
  EXPECT_EQ(Deepfin("profile get coins" + d).out, "40\n");
}

// A stop asked for at any moment once the run has begun writing ends it as a quit does.
TEST_F(Binary, ASigtermAsSoonAsTheProfileIsMadeSavesAndExitsCleanly) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const fs::path data = root / ("data" + std::to_string(run));
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec ") +
                            DEEPFIN_BINARY + " --headless --offline --seconds 100000 --data-dir " +
                            data.string() + " > /dev/null 2>&1";
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The first commit makes the file: stop the game the moment it appears.
    bool made = false;
    for (int i = 0; i < 200000 && !made; ++i) {
      made = fs::exists(data / "profile.sqlite");
      if (!made) usleep(50);
    }
    kill(game, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(made);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                : "exit code " + std::to_string(WEXITSTATUS(status)));
    Result listed = Deepfin("profile list --data-dir " + data.string());
    EXPECT_EQ(listed.code, 0) << listed.out;
  }
}

// Every file under `dir` with its bytes.
std::map<fs::path, std::string> Snapshot(const fs::path& dir) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::ifstream f(entry.path(), std::ios::binary);
    files[entry.path()] = std::string(std::istreambuf_iterator<char>(f), {});
  }
  return files;
}

// A data folder the game may not write (a read-only mount, another user's folder): the commands
// that read work, and the game plays the profile unsaved and says so. Nothing there changes.
TEST_F(Binary, OnAReadOnlyFolderReadingWorksAndTheGamePlaysOnUnsaved) {
  if (geteuid() == 0 && std::system("command -v setpriv > /dev/null") != 0)
    GTEST_SKIP() << "root, and no setpriv to run the game as another user";
  const fs::path data = root / "data";
  const std::string d = " --data-dir " + data.string();
  ASSERT_EQ(Deepfin("profile set coins 777" + d).code, 0);
  ASSERT_EQ(Deepfin("consent set denied" + d).code, 0);
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  if (Deepfin("profile set coins 1" + d, true).code == 0)
    GTEST_SKIP() << "this user can write the read-only folder";
  const auto before = Snapshot(data);

  struct Case {
    std::string args;
    std::string out;
  };
  for (const Case& c :
       {Case{"profile list", "coins=777\n"}, Case{"profile get coins", "777\n"},
        Case{"analytics", ""}, Case{"consent get", "denied\n"}, Case{"reminders", ""}}) {
    SCOPED_TRACE(c.args);
    Result r = Deepfin(c.args + d, true);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, c.out);
  }

  Result game = Deepfin("--headless --offline --seconds 3 --report -" + d, true);
  EXPECT_EQ(game.code, 1) << "its changes could not be saved\n" << game.out;
  EXPECT_NE(game.out.find("playing on without saving"), std::string::npos) << game.out;
  EXPECT_NE(game.out.find("\"profileSaved\": false"), std::string::npos) << game.out;
  EXPECT_EQ(Snapshot(data), before);
}

TEST_F(Binary, BadInputGetsAMessageAndNothingIsWritten) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  const fs::path file = root / "a-file";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
  }
  const Case cases[] = {
      {"--frobnicate", 2, "unknown option"},
      {"--headless --seconds 1 --mode Flying --data-dir " + (root / "m").string(), 2,
       "unknown mode"},
      {"--headless --seconds 1 --scene Nowhere --data-dir " + (root / "s").string(), 2,
       "unknown scene"},
      {"--headless --seconds 1 --data-dir " + (file / "under").string(), 1, "data folder"},
      {"--headless --seconds 1 --mode Tap --scene IOMode --data-dir " + (root / "m").string(), 2,
       "is not played in scene 'IOMode'"},
      {"--headless --seconds 1 --screenshot shot.gif --data-dir " + (root / "m").string(), 2,
       "PNG or JPEG"},
      {"--headless --seconds 1 --mode Tap --crowd 50 --data-dir " + (root / "m").string(), 2,
       "option '--crowd' fills an arena mode"},
      {"--headless --seconds 1 --scene TapMode --crowd 50 --data-dir " + (root / "m").string(), 2,
       "option '--crowd' fills an arena mode"},
  };
  for (const Case& c : cases) {
    Result r = Deepfin(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  EXPECT_FALSE(fs::exists(root / "m" / "profile.sqlite"));
}

// How many lines of the data folder's log hold `part`.
int LogLines(const fs::path& dataDir, const std::string& part) {
  std::FILE* f = std::fopen((dataDir / "deepfin.log").c_str(), "r");
  if (!f) return 0;
  int n = 0;
  std::array<char, 4096> line;
  while (std::fgets(line.data(), line.size(), f))
    n += std::string(line.data()).find(part) != std::string::npos;
  std::fclose(f);
  return n;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The same bot match with consent given beforehand, and with the consent form declined by the
// bot: each revive is recorded in the first, none in the second.
TEST_F(Binary, RevivesAreRecordedWithConsentAndNotOnceTheBotDeclined) {
  // A seeded bot match that takes a revive: the first seed from 1 up whose sword match does.
  // In the sword arena any blade kills, whatever the levels, so most matches see the bot
  // killed and revived (a match is a fraction of a second headless); twenty without one mean
  // the bot, the revive or the arena is broken, not that the balance moved.
  constexpr int kSeeds = 20;
  std::string match;
  fs::path granted;
  int revives = 0;
  for (int seed = 1; seed <= kSeeds && revives == 0; ++seed) {
    match = "--headless --scene SwordMode --mode Sword --bot --seed " + std::to_string(seed) +
            " --seconds 200";
    granted = root / ("granted" + std::to_string(seed));
    ASSERT_EQ(Deepfin("consent set granted --data-dir " + granted.string()).code, 0);
    Result run = Deepfin(match + " --data-dir " + granted.string());
    ASSERT_EQ(run.code, 0) << run.out;
    revives = LogLines(granted, "analytics: Sword_Levels_Revive recorded");
  }
  ASSERT_GT(revives, 0) << "no bot sword match from seed 1 to " << kSeeds << " took a revive";
  Result listed = Deepfin("analytics --data-dir " + granted.string());
  ASSERT_EQ(listed.code, 0) << listed.out;
  EXPECT_EQ(LogLines(granted, "dropped") + LogLines(granted, "not recorded"), 0);
  EXPECT_EQ(Lines(listed.out), revives) << listed.out;
  EXPECT_NE(listed.out.find("Sword_Levels_Revive"), std::string::npos);

  // The bot answers the form on the way in; then the same match again.
  const fs::path declined = root / "declined";
  ASSERT_EQ(Deepfin("--headless --bot --seconds 2 --data-dir " + declined.string()).code, 0);
  if (engine::DesktopNetworkReachability().Reachable()) {
    // The form is only offered after a refresh, which needs a network.
    EXPECT_EQ(Deepfin("consent get --data-dir " + declined.string()).out, "denied\n");
  }
  Result run = Deepfin(match + " --data-dir " + declined.string());
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(Deepfin("analytics --data-dir " + declined.string()).out, "");
  EXPECT_EQ(LogLines(declined, "analytics: Sword_Levels_Revive not recorded: no consent"), revives);
}

// The reminders are scheduled a few seconds into a start, once the device class is known: five
// on a phone with the memory for them, none on a weak one.
TEST_F(Binary, AStartLeavesFiveRemindersPendingAndNoneOnAWeakDevice) {
  const std::string d = " --data-dir " + (root / "data").string();
  ASSERT_EQ(Deepfin("--headless --seconds 4" + d).code, 0);
  ASSERT_EQ(Deepfin("--headless --seconds 4" + d).code, 0);
  Result listed = Deepfin("reminders" + d);
  ASSERT_EQ(listed.code, 0) << listed.out;
  EXPECT_EQ(Lines(listed.out), 5) << listed.out;
  EXPECT_NE(listed.out.find("Come Back: Time to head back to the game"), std::string::npos);

  const std::string weak = " --data-dir " + (root / "weak").string();
  ASSERT_EQ(Deepfin("--headless --seconds 4 --device-memory 1000" + weak).code, 0);
  Result none = Deepfin("reminders" + weak);
  EXPECT_EQ(Lines(none.out), 0) << none.out;
}

}  // namespace
