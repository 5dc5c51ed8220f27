// A run of the game when the profile cannot be saved or opened: the file keeps its bytes, the
// player is told, and the run ends with a failure code when its changes were not saved.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/GameApp.h"
#include "engine/store/ProfileStore.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using deepfin::testing::FaultVfs;
using deepfin::testing::ReadBytes;

class StorageFaultRun : public ::testing::Test {
 protected:
  // Leaves a saved profile with 777 coins on disk. The store is local, so it is gone before a test
  // starts the game on the same folder.
  void SetUp() override {
    auto store = engine::ProfileStore::Open(ProfileFile(dir));
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 777);
    ASSERT_TRUE(store->Flush());
  }
  // Plays a three-second headless, offline game in process and hands back what it wrote to the
  // error stream.
  int Run(std::string& messages) {
    auto parsed = ParseCommandLine(std::vector<std::string>{"--headless", "--offline", "--seconds",
                                                            "3", "--data-dir", dir.string()});
    std::ostringstream err;
    const int code = RunGame(std::get<Options>(parsed), err);
    messages = err.str();
    return code;
  }
  // Must stay declared before dir, whose initialiser reads its path.
  deepfin::testing::TempFolder folder{"deepfin-run"};
  fs::path dir = folder.path();
};

TEST_F(StorageFaultRun, AFullDiskLeavesTheFileAsItWasAndTheRunFails) {
  const std::string before = ReadBytes(ProfileFile(dir));
  std::string messages;
  int code = 0;
  {
    // The faults last only as long as this object, so the block ends them before the file is read
    // back.
    FaultVfs faults;
    // SQLite's own result code for a full disk, returned here for writes.
    faults.writeFault = SQLITE_FULL;
    code = Run(messages);
  }
  EXPECT_NE(code, 0) << messages;
  EXPECT_NE(messages.find("could not be saved"), std::string::npos) << messages;
  EXPECT_EQ(ReadBytes(ProfileFile(dir)), before);
}

TEST_F(StorageFaultRun, AProfileThatCannotBeOpenedIsLeftAloneAndTheRunSaysSo) {
  const std::string before = ReadBytes(ProfileFile(dir));
  std::string messages;
  int code = 0;
  {
    FaultVfs faults;
    faults.denyOpen = true;
    code = Run(messages);
  }
  EXPECT_NE(code, 0);
  EXPECT_NE(messages.find("playing on without saving"), std::string::npos) << messages;
  EXPECT_EQ(ReadBytes(ProfileFile(dir)), before);
  // Being refused access is not damage, so no file may appear under a name that marks one as
  // damaged.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
  // With the faults gone the profile must open normally and still hold the coins from SetUp.
  auto store = engine::ProfileStore::Open(ProfileFile(dir));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 777);
}

TEST_F(StorageFaultRun, ASecondGameOnAHeldFolderStopsAndChangesNothing) {
  std::string error;
  auto held = DataFolderLock::Acquire(dir, error);
  ASSERT_NE(held, nullptr) << error;
  // Read once the lock is held, so the comparison covers only what the refused game does.
  const std::string before = ReadBytes(ProfileFile(dir));
  std::string messages;
  EXPECT_EQ(Run(messages), 1);
  EXPECT_NE(messages.find("another deepfin is using"), std::string::npos) << messages;
  EXPECT_EQ(ReadBytes(ProfileFile(dir)), before);
}

}  // namespace
}  // namespace app
