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

// No blank profile is played as the player's: the run stops at once and says why.
TEST_F(StorageFaultRun, AProfileThatCannotBeReadStopsTheRunAndIsLeftAlone) {
  const std::string before = ReadBytes(ProfileFile(dir));
  std::string messages;
  int code = 0;
  {
    FaultVfs faults;
    faults.denyOpen = true;
    code = Run(messages);
  }
  EXPECT_EQ(code, 1);
  EXPECT_NE(messages.find("cannot read your profile"), std::string::npos) << messages;
  EXPECT_NE(messages.find("your progress is kept as it is"), std::string::npos) << messages;
  EXPECT_EQ(ReadBytes(ProfileFile(dir)), before);
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "profile.sqlite" || name == "deepfin.log") << name
                                                                   << " made by a run "
                                                                      "that never started";
  }
  auto store = engine::ProfileStore::Open(ProfileFile(dir));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 777);
}

// A profile that can be read but not opened for writing is played and left exactly as it is
// (analytics included); once writing works within the run, everything is saved.
TEST_F(StorageFaultRun, AProfileThatCannotBeOpenedForWritingIsPlayedAndSavedOnceItCanBe) {
  const std::string before = ReadBytes(ProfileFile(dir));
  std::string messages;
  int code = 0;
  {
    FaultVfs faults;
    faults.readOnlyOpens = -1;
    code = Run(messages);
  }
  EXPECT_EQ(code, 1) << "its changes were not saved";
  EXPECT_NE(messages.find("playing on without saving"), std::string::npos) << messages;
  EXPECT_EQ(ReadBytes(ProfileFile(dir)), before);

  {
    FaultVfs faults;
    faults.readOnlyOpens = 1;  // the start's open only: the first save opens it again
    code = Run(messages);
  }
  EXPECT_EQ(code, 0) << messages;
  auto store = engine::ProfileStore::Open(ProfileFile(dir));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 777) << "the player's profile, not a blank one, was saved";
  EXPECT_EQ(store->GetInt("UserSession"), 1);
  EXPECT_EQ(store->GetInt("playerLevel"), 10);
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
