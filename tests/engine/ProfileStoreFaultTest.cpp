// Only damage is damage: a full disk, an I/O error or a denied open leave the profile file as it
// is, the changes wait in memory, and the save goes through once the fault clears. A profile
// that cannot be opened for writing is played as it reads and saved once it can be; one that
// cannot be read is not replaced by a blank one. A file that is not a profile is kept aside,
// never reused; the read-only open changes nothing at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using deepfin::testing::FaultVfs;
using deepfin::testing::ReadBytes;

// gtest builds a new fixture object for each test, so tests share neither folder nor profile. A
// test that needs a healthy profile writes it before it creates its FaultVfs, and keeps the file's
// bytes from then to compare with later.
class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::CaptureForTests();
    Log::ClearCaptured();
  }
  // A healthy profile on disk holding coins = 120, closed.
  void MakeProfile() {
    // The store is local, so it is closed on return and the bytes a test reads next come from a
    // file nobody holds open.
    auto store = ProfileStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 120);
    ASSERT_TRUE(store->Flush());
  }
  // Files in the folder besides SQLite's own journal files.
  std::size_t Entries() const {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      // The bool adds 1 or 0: "profile.sqlite" and a "profile.sqlite.damaged-" copy count,
      // "profile.sqlite-wal" does not.
      n += !name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal");
    }
    return n;
  }

  // Members are initialised in the order they are declared, so folder has to stay before dir, and
  // dir before file.
  deepfin::testing::TempFolder folder{"deepfin-faults"};
  fs::path dir = folder.path();
  fs::path file = dir / "profile.sqlite";
};

TEST_F(StoreFaults, AFullDiskKeepsTheChangesAndTheFileUntilTheSaveGoesThrough) {
  MakeProfile();
  const std::string before = ReadBytes(file);
  {
    // Declared before the store, so it is destroyed after it and the store closes while the faults
    // object still exists.
    FaultVfs faults;
    auto store = ProfileStore::Open(file);
    ASSERT_NE(store, nullptr);
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
      SCOPED_TRACE(code);
      faults.writeFault = code;
      // Each round stores a new value, 513 for SQLITE_FULL and 1278 for SQLITE_IOERR_WRITE, so
      // GetInt cannot pass on a value left from the round before.
      store->SetInt("coins", 500 + code);
      EXPECT_FALSE(store->Flush());
      EXPECT_TRUE(store->SaveFailing());
      EXPECT_FALSE(store->saveProblem().empty());
      EXPECT_EQ(store->GetInt("coins"), 500 + code) << "the game plays on with it";
      EXPECT_EQ(ReadBytes(file), before) << "the file is exactly as it was";
    }
    faults.writeFault = 0;
    EXPECT_TRUE(store->Flush()) << "the retry goes through once the disk has room";
    EXPECT_FALSE(store->SaveFailing());
  }
  auto again = ProfileStore::Open(file);
  ASSERT_NE(again, nullptr);
  // Read by a new store, so it comes from disk: 1278, the last value set, which replaced the 513
  // that was never saved.
  EXPECT_EQ(again->GetInt("coins"), 500 + SQLITE_IOERR_WRITE);
}

TEST_F(StoreFaults, ADeniedOrFailingOpenLeavesTheFileAndMovesNothing) {
  MakeProfile();
  const std::string before = ReadBytes(file);
  FaultVfs faults;
  struct Case {
    bool deny;
    int writeFault;
  };
  for (const Case& c : {Case{true, 0}, Case{false, SQLITE_FULL}, Case{false, SQLITE_IOERR_WRITE}}) {
    // A trace of 0 means the denied open; the other two rounds let the open through and fail the
    // writes.
    SCOPED_TRACE(c.writeFault);
    faults.denyOpen = c.deny;
    faults.writeFault = c.writeFault;
    std::string error;
    auto store = ProfileStore::Open(file, &error);
    // Both outcomes are accepted, but neither may be silent: a store has to fail its Flush, a null
    // has to come with a reason.
    if (store) {
      // Opening needed no write: fine, as long as saving reports the fault.
      store->SetInt("coins", 1);
      EXPECT_FALSE(store->Flush());
    } else {
      EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Entries(), 1u) << "no damaged copy, no fresh file";
  }
  faults.denyOpen = false;
  faults.writeFault = 0;
  // Each round's store was destroyed with its fault still set, so the pending 1 had no way to the
  // file and 120 must still be there.
  auto store = ProfileStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 120);
}

TEST_F(StoreFaults, AProfileThatCannotBeOpenedForWritingIsPlayedAsItReadsAndSavedOnceItCanBe) {
  struct Case {
    const char* what;
    bool existing;
    int writeFault;         // 0: the open gets a read-only file instead
    const char* said;       // in the reason the banner shows
    std::size_t filesLeft;  // in the folder while unsaved (a full disk leaves an empty file)
  };
  for (const Case& c : {Case{"a read-only profile", true, 0, "read-only", 1},
                        Case{"no profile, none can be made", false, 0, "cannot be created", 0},
                        Case{"no profile, a full disk", false, SQLITE_FULL, "full", 1}}) {
    SCOPED_TRACE(c.what);
    // The cases share one path, so each starts from an empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.existing) {
      MakeProfile();
      auto store = ProfileStore::Open(file);
      // This key is deleted later while saving fails, which shows that deletions wait in memory as
      // well as new values.
      store->SetString("Name", "Finn");
      ASSERT_TRUE(store->Flush());
    }
    // Without a profile this is taken before the file exists, and the empty file a full disk
    // leaves has to compare equal to it.
    const std::string before = ReadBytes(file);
    FaultVfs faults;
    faults.readOnlyOpens = c.writeFault ? 0 : -1;
    faults.writeFault = c.writeFault;
    std::string error;
    auto store = ProfileStore::OpenForPlay(file, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->GetInt("coins"), c.existing ? 120 : 0) << "the player's own profile";
    EXPECT_FALSE(store->Writable());
    EXPECT_TRUE(store->SaveFailing()) << "unsaved from the start";
    EXPECT_NE(store->saveProblem().find(c.said), std::string::npos) << store->saveProblem();
    store->SetInt("coins", 150);
    store->SetInt("UserSession", 4);
    store->DeleteKey("Name");
    // A failed Flush must neither drop the changes nor count them as saved, or the second or third
    // call would return true.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(ReadBytes(file) == before) << "nothing writes the file meanwhile";
    EXPECT_EQ(Entries(), c.filesLeft);

    faults.readOnlyOpens = 0;
    faults.writeFault = 0;
    EXPECT_TRUE(store->Flush()) << "saved once writing works";
    EXPECT_TRUE(store->Writable());
    EXPECT_FALSE(store->SaveFailing());
    // A further change after the recovery shows that the store stays writable and did not just
    // save its backlog once.
    store->SetInt("gems", 2);
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto saved = ProfileStore::Open(file);
    ASSERT_NE(saved, nullptr);
    using Entry = std::pair<std::string, ProfileStore::Value>;
    // All three cases end in the same list: "Name" is gone, 150 has replaced 120 or nothing, and
    // "UserSession" comes first because capitals sort before small letters in byte order.
    EXPECT_EQ(saved->Entries(),
              (std::vector<Entry>{{"UserSession", 4}, {"coins", 150}, {"gems", 2}}));
  }
}

TEST_F(StoreFaults, AProfileThatCannotBeReadIsNotReplacedByABlankOne) {
  MakeProfile();
  const std::string before = ReadBytes(file);
  FaultVfs faults;
  faults.denyOpen = true;
  std::string error;
  // Null is required here, unlike for the read-only profile: an empty store would let a later save
  // put a blank profile over the real one.
  EXPECT_EQ(ProfileStore::OpenForPlay(file, error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(StoreFaults, AFileWithBytesButNoDatabaseIsKeptAsideNotReused) {
  // Both are shorter than SQLite's 100-byte header. The single byte matters by itself, as SQLite's
  // Unix file layer reports a one-byte file as empty.
  for (const std::string& bytes : {std::string("x"), std::string(40, 'z')}) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // open.
    std::ofstream(file, std::ios::binary) << bytes;
    auto store = ProfileStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("coins"));
    store.reset();
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dir))
      kept = kept || (entry.path().filename().string().starts_with("profile.sqlite.damaged-") &&
                      ReadBytes(entry.path()) == bytes);
    EXPECT_TRUE(kept) << "a copy of the " << bytes.size() << "-byte file is kept";
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
}

TEST_F(StoreFaults, TheReadOnlyOpenReportsInsteadOfRepairing) {
  std::string error;
  // Starts as true so that the check below proves the call clears it.
  bool damaged = true;
  auto none = ProfileStore::OpenReadOnly(file, error, damaged);
  ASSERT_NE(none, nullptr) << "a missing profile reads as empty";
  EXPECT_FALSE(damaged);
  EXPECT_FALSE(fs::exists(file)) << "and is not created";

  MakeProfile();
  // Counts journal files too, unlike Entries(), because a read-only open may not leave even those
  // behind.
  const std::size_t files =
      static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  auto store = ProfileStore::OpenReadOnly(file, error, damaged);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetInt("coins"), 120);
  store->SetInt("coins", 1);
  EXPECT_FALSE(store->Flush()) << "nothing is written";
  store.reset();

  std::string bytes = ReadBytes(file);
  // The text is exactly 16 bytes, the length of SQLite's signature at the start of a file, so the
  // size and everything after it stay the same.
  bytes.replace(0, 16, "not a database!!");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  auto broken = ProfileStore::OpenReadOnly(file, error, damaged);
  EXPECT_EQ(broken, nullptr);
  EXPECT_TRUE(damaged);
  EXPECT_EQ(ReadBytes(file), bytes) << "reported, not moved or repaired";
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})), files)
      << "no file made beside it";
}

TEST_F(StoreFaults, PathsArePathsAndTooLongOnesAreSaid) {
  // A folder whose name SQLite would take for a request of a memory database.
  const fs::path odd = dir / "file:m?mode=memory";
  fs::create_directories(odd);
  const fs::path cwd = fs::current_path();
  // Only a relative path can begin with "file:", so the test has to work from inside the folder.
  // The working directory belongs to the whole process and is put back below.
  fs::current_path(dir);
  {
    auto store = ProfileStore::Open(fs::path("file:m?mode=memory") / "profile.sqlite");
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 3);
    EXPECT_TRUE(store->Flush());
  }
  fs::current_path(cwd);
  EXPECT_TRUE(fs::exists(odd / "profile.sqlite")) << "saved where the path says";

  // Each step adds 61 bytes, a separator and 60 letters, until the path passes the 512 bytes
  // SQLite's Unix layer allows. Short names keep each folder within the usual 255-byte limit.
  fs::path deep = dir;
  while (deep.string().size() < 560) deep /= std::string(60, 'd');
  // The folder has to exist, or the open could fail for that reason instead of the length.
  fs::create_directories(deep);
  std::string error;
  EXPECT_EQ(ProfileStore::Open(deep / "profile.sqlite", &error), nullptr);
  EXPECT_NE(error.find("bytes long"), std::string::npos) << error;
}

TEST_F(StoreFaults, OnlyTextKeysAreRead) {
  MakeProfile();
  sqlite3* db = nullptr;
  // Written through SQLite directly, to put in a key of a type other than text. A blob never
  // equals a text in SQLite, so both "coins2" rows can stand side by side.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO profile(key, value) VALUES(CAST('coins2' AS BLOB), 9),"
                         "('coins2', 5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto store = ProfileStore::Open(file);
  ASSERT_NE(store, nullptr);
  // Blobs sort after text, so a load in key order that took both rows would end with 9 instead of
  // 5.
  EXPECT_EQ(store->GetInt("coins2"), 5) << "the binary key does not hide the text one";
}

}  // namespace
}  // namespace engine
