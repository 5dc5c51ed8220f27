// The machine's memory from /proc/meminfo: the two fields the game reads, in bytes, a query
// that cannot be answered failing with its reason, and a believed total that caps both.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/platform/MemoryInfo.h"

namespace {

namespace fs = std::filesystem;

// These tests point the memory query at a small file written in the layout of /proc/meminfo and
// compare the answers in bytes. The fixture gives each test its own file and removes it
// afterwards, and the last test asks the real machine. The kB figures become bytes, so 2097152 kB
// is expected as 2048 times this constant.
constexpr std::int64_t kMb = 1 << 20;

class ProcMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    file = fs::temp_directory_path() /
           ("deepfin-meminfo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    memory.file = file;
  }
  // Removing a file that was never written is not an error, so a test may end without one.
  void TearDown() override { fs::remove(file); }
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // next query reads it.
  void Write(const std::string& text) { std::ofstream(file) << text; }

  fs::path file;
  engine::ProcMemoryInfo memory;
};

TEST_F(ProcMemory, ReadsTheTotalAndTheAvailableMemory) {
  // The row with the longer name comes before the real one, so a match by prefix would answer 1
  // kB.
  Write(
      "MemTotal:        2097152 kB\n"
      "MemFree:          102400 kB\n"
      "MemAvailableX:         1 kB\n"
      "MemAvailable:     524288 kB\n");
  EXPECT_EQ(memory.TotalBytes(), 2048 * kMb);
  EXPECT_EQ(memory.AvailableBytes(), 512 * kMb) << "the field itself, not one that starts alike";

  memory.believedTotalMb = 1000;  // a weak phone tried on this machine
  EXPECT_EQ(memory.TotalBytes(), 1000 * kMb);
  EXPECT_EQ(memory.AvailableBytes(), 512 * kMb);
  // The believed total is now below the 512 MB the file reports, so it caps the available memory
  // too.
  memory.believedTotalMb = 40;
  EXPECT_EQ(memory.AvailableBytes(), 40 * kMb) << "no more free than there is in all";
}

TEST_F(ProcMemory, AQueryThatCannotBeAnsweredFailsWithItsReason) {
  struct Case {
    const char* text;  // nullptr: no file
    const char* says;
  };
  // The last number does not fit in 64 bits and must be refused, not wrapped or cut to the largest
  // value.
  const Case cases[] = {
      {nullptr, "cannot read"},
      {"MemTotal: 2097152 kB\n", "no MemAvailable"},
      {"MemTotal: 2097152 kB\nMemAvailable: lots kB\n", "unreadable MemAvailable"},
      {"MemTotal: 2097152 kB\nMemAvailable: 524288 MB\n", "unreadable MemAvailable"},
      {"MemTotal: 2097152 kB\nMemAvailable: -5 kB\n", "unreadable MemAvailable"},
      {"MemTotal: 2097152 kB\nMemAvailable: 99999999999999999999 kB\n", "unreadable MemAvailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    // Removed first so that no case can read the text of the one before it.
    fs::remove(file);
    if (c.text) Write(c.text);
    try {
      memory.AvailableBytes();
      // This records a failure without throwing, so the handler below cannot swallow it.
      ADD_FAILURE() << "answered";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

TEST(ThisMachine, ReportsSomeMemory) {
  engine::ProcMemoryInfo memory;
  if (!fs::exists(memory.file)) GTEST_SKIP() << "no /proc/meminfo";
  EXPECT_GT(memory.TotalBytes(), 0);
  EXPECT_GT(memory.AvailableBytes(), 0);
  EXPECT_LE(memory.AvailableBytes(), memory.TotalBytes());
}

}  // namespace
