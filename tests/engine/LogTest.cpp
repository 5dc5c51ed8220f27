// The log file: written only as a regular file under its own name, and rotated at its size
// limit so that a long run keeps a bounded log.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using deepfin::testing::ReadBytes;
using deepfin::testing::TempFolder;

class LogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Back to the capture the other tests of this binary log to; the file is closed.
    Log::CaptureForTests();
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  TempFolder folder{"deepfin-log"};
};

TEST_F(LogTest, ALinkOrAFolderInTheLogsPlaceKeepsTheConsoleOnly) {
  const fs::path victim = folder.path() / "victim";
  for (const char* intruder : {"link", "folder"}) {
    SCOPED_TRACE(intruder);
    const fs::path log = folder.path() / "deepfin.log";
    fs::remove_all(log);
    std::ofstream(victim) << "precious";
    if (std::string(intruder) == "link")
      fs::create_symlink(victim, log);
    else
      fs::create_directory(log);
    Log::CaptureForTests();
    Log::ClearCaptured();
    Log::Init(folder.path(), true);
    spdlog::warn("a line that must not reach the victim");
    spdlog::default_logger()->flush();
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_TRUE(Logged("log file not written"));
  }
}

TEST_F(LogTest, TheFileIsRotatedAtItsLimitAndOnlyTheNewestAreKept) {
  Log::Init(folder.path(), true, {4096, 2});
  const std::string line(100, 'x');
  for (int i = 0; i < 400; ++i) spdlog::info("{} {}", i, line);
  spdlog::default_logger()->flush();
  for (const char* name : {"deepfin.log", "deepfin.1.log", "deepfin.2.log"}) {
    ASSERT_TRUE(fs::is_regular_file(folder.path() / name)) << name;
    EXPECT_LE(fs::file_size(folder.path() / name), 4096u) << name;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "deepfin.3.log"));
  EXPECT_NE(ReadBytes(folder.path() / "deepfin.log").find("399 x"), std::string::npos);
}

}  // namespace
}  // namespace engine
