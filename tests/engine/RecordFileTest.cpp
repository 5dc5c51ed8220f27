// The services' records in the data folder: only a small regular file under the record's own
// name is read, nothing in its place makes a read wait, and a write goes through a fresh file
// of its own, never through a link planted beside the record.
#include "engine/platform/RecordFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DesktopConsent.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/DesktopReview.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using deepfin::testing::ReadBytes;
using deepfin::testing::TempFolder;

// Runs `read` on a thread of its own; a read still waiting after a few seconds is a failure, and
// a writer opened on `fifo` then lets it go, so the test itself never hangs.
template <typename Result>
bool EndsWithoutWaiting(const std::function<Result()>& read, const fs::path& fifo, Result& out) {
  auto pending = std::async(std::launch::async, read);
  if (pending.wait_for(5s) == std::future_status::ready) {
    out = pending.get();
    return true;
  }
  // A writer that comes and goes lets the open return; the read then ends at once.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  pending.wait();
  return false;
}

// Puts something other than a small regular file under `file`'s name.
using Planting = std::function<void(const fs::path& file, const fs::path& dir)>;
struct Intruder {
  const char* what;
  Planting plant;
};

const Intruder kIntruders[] = {
    {"a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
    {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
    {"a link to a good record",
     [](const fs::path& f, const fs::path& dir) {
       std::ofstream(dir / "elsewhere.json") << "{\"consent\":\"granted\"}";
       fs::create_symlink(dir / "elsewhere.json", f);
     }},
    {"a huge file",
     [](const fs::path& f, const fs::path&) {
       std::ofstream(f) << std::string(kRecordFileLimit + 1, '[');
     }},
};

TEST(RecordFileTest, OnlyASmallRegularFileIsRead) {
  TempFolder folder("deepfin-record");
  const fs::path file = folder.path() / "consent.json";
  EXPECT_EQ(ReadRecordFile(file).found, RecordText::Found::None);
  std::ofstream(file) << "{}";
  const RecordText good = ReadRecordFile(file);
  EXPECT_EQ(good.found, RecordText::Found::Text);
  EXPECT_EQ(good.text, "{}");

  for (const Intruder& intruder : kIntruders) {
    SCOPED_TRACE(intruder.what);
    fs::remove_all(file);
    intruder.plant(file, folder.path());
    RecordText read;
    ASSERT_TRUE(EndsWithoutWaiting<RecordText>([&] { return ReadRecordFile(file); }, file, read));
    EXPECT_EQ(read.found, RecordText::Found::Unusable);
    EXPECT_NE(read.error.find(file.string()), std::string::npos) << read.error;
  }
}

TEST(RecordFileTest, AWriteGoesThroughAFreshFileAndNeverThroughALink) {
  TempFolder folder("deepfin-record");
  const fs::path file = folder.path() / "review.json";
  const fs::path victim = folder.path() / "victim";
  std::ofstream(victim) << "precious";
  // Links under every name a writer might pick beside the record.
  for (const char* name : {"review.json.new", "review.json.tmp", ".review.json.tmp"})
    fs::create_symlink(victim, folder.path() / name);

  std::string error;
  ASSERT_TRUE(WriteRecordFile(file, "{\"shown\":true}\n", error)) << error;
  EXPECT_EQ(ReadBytes(victim), "precious");
  EXPECT_EQ(ReadBytes(file), "{\"shown\":true}\n");

  // A link in the record's own place is replaced, not written through.
  fs::remove(file);
  fs::create_symlink(victim, file);
  ASSERT_TRUE(WriteRecordFile(file, "{}\n", error)) << error;
  EXPECT_EQ(ReadBytes(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ReadBytes(file), "{}\n");

  // Nothing is left beside it: the links planted and the record are all there is.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(folder.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 5);
}

TEST(RecordFileTest, AWriteThatCannotReplaceTheRecordLeavesNothingBehind) {
  TempFolder folder("deepfin-record");
  const fs::path file = folder.path() / "consent.json";
  fs::create_directory(file);
  std::ofstream(file / "inside") << "x";
  std::string error;
  EXPECT_FALSE(WriteRecordFile(file, "{}", error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  int entries = 0;
  for (const auto& e : fs::directory_iterator(folder.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// Each service meets every intruder in its record's place: the game goes on as with a damaged
// record (asked again, the prompt counted as shown, an empty schedule), with one warning.
TEST(RecordFileTest, TheServicesTakeAnUnusableRecordAsDamagedWithoutWaiting) {
  struct Service {
    const char* file;
    const char* warning;
    std::function<std::string(const fs::path&)> start;  // what the service made of it
    const char* expected;
  };
  const Service services[] = {
      {"consent.json", "[warning] consent:",
       [](const fs::path& f) {
         auto s = std::make_shared<DesktopConsent>(f);
         return std::string(s->IsConsentFormAvailable() ? "asks" : "does not ask");
       },
       "asks"},
      {"review.json", "[warning] review:",
       [](const fs::path& f) {
         DesktopReview r(f, "");
         return std::string(r.shown() ? "shown" : "not shown");
       },
       "shown"},
      {"reminders.json", "[warning] reminders:",
       [](const fs::path& f) {
         DesktopNotifications::Settings settings;
         settings.scheduleFile = f;
         DesktopNotifications n(settings);
         return std::to_string(n.schedule().reminders.size()) + " reminders";
       },
       "0 reminders"},
  };
  for (const Service& service : services) {
    for (const Intruder& intruder : kIntruders) {
      SCOPED_TRACE(std::string(service.file) + " as " + intruder.what);
      TempFolder folder("deepfin-record");
      const fs::path file = folder.path() / service.file;
      intruder.plant(file, folder.path());
      Log::CaptureForTests();
      Log::ClearCaptured();
      std::string outcome;
      ASSERT_TRUE(
          EndsWithoutWaiting<std::string>([&] { return service.start(file); }, file, outcome));
      EXPECT_EQ(outcome, service.expected);
      int warnings = 0;
      for (const std::string& line : Log::CapturedLines())
        warnings += line.find(service.warning) != std::string::npos;
      EXPECT_EQ(warnings, 1);
    }
  }
}

}  // namespace
}  // namespace engine
