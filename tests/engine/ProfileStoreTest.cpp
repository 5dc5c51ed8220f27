/*
 * Checks how a profile store keeps typed values in memory, commits them to an SQLite file and
 * recovers when that file is unusable. The plain tests use a store without a file; the fixture
 * tests get a folder each, change the file through the store, a second SQLite connection or raw
 * bytes, then open it again to see what really arrived. Changes stay pending until Flush succeeds,
 * so a test must flush before it reopens. The damage cases run one shared test over several ways
 * to spoil the file.
 */
#include "engine/store/ProfileStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <regex>
#include <set>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = ProfileStore::Value;

// A file that cannot be opened reads as an empty string, so comparing with non-empty bytes also
// proves that the file exists.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The length comes from the view, so zero bytes are written too,
// and the stream is closed on return.
void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on `file` through a connection of its own, as another program would.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message is copied because SQLite owns the buffer until sqlite3_free. The result is
  // asserted last, so a failing statement still frees the message and closes the connection.
  const std::string text = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// A fresh folder per test and the log lines written meanwhile.
class ProfileStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-store-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, which is why the pattern is a writable
    // string and is turned into dir_ only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "profile.sqlite";
    // Saved before the capture starts, so that TearDown can put back the logger that was in use.
    previousLogger_ = spdlog::default_logger();
    Log::CaptureForTests();
    Log::ClearCaptured();
  }
  void TearDown() override {
    spdlog::set_default_logger(previousLogger_);
    // With an error code, remove_all reports a failure to delete through it instead of throwing
    // out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The whole name must match, with an optional number at the end. A companion such as a copy's
  // "-wal" file is therefore not counted, and one damaged profile gives one result.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    static const std::regex name(R"(profile\.sqlite\.damaged-\d{8}-\d{6}(-\d+)?)");
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    }
    return found;
  }

  static std::string LogText() {
    std::string text;
    for (const auto& line : Log::CapturedLines()) text += line + "\n";
    return text;
  }

  fs::path dir_;
  fs::path file_;
  std::shared_ptr<spdlog::logger> previousLogger_;
};

TEST(ProfileStoreTest, AbsentKeysReadAsDefaults) {
  auto store = ProfileStore::InMemory();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(store->GetString("coins"), "");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_FALSE(store->Find("coins").has_value());
  // Looking up a missing key must not create it, or reads alone would leave something to save.
  EXPECT_FALSE(store->Dirty());
}

TEST(ProfileStoreTest, AKeyHoldsOneValueOfEitherType) {
  auto store = ProfileStore::InMemory();
  store->SetString("k", "text");
  store->SetInt("k", 7);
  EXPECT_EQ(store->GetInt("k"), 7);
  // Reading with the wrong type gives that type's default, without converting: 7 does not become
  // "7". The last set decides the type.
  EXPECT_EQ(store->GetString("k"), "");

  store->SetString("k", "back");
  EXPECT_EQ(store->GetInt("k"), 0);
  EXPECT_EQ(store->GetString("k"), "back");

  // An int 0 and an empty string are values: the key exists.
  store->SetInt("zero", 0);
  store->SetString("empty", "");
  EXPECT_TRUE(store->HasKey("zero"));
  EXPECT_TRUE(store->HasKey("empty"));

  store->DeleteKey("k");
  EXPECT_FALSE(store->HasKey("k"));
  // The entries are expected in key order, not in the order they were set: "zero" was stored first
  // but comes second.
  const std::vector<std::pair<std::string, Value>> expected = {{"empty", std::string()},
                                                               {"zero", 0}};
  EXPECT_EQ(store->Entries(), expected);
}

TEST(ProfileStoreTest, RewritingTheSameValueLeavesTheStoreClean) {
  auto store = ProfileStore::InMemory();
  store->SetInt("level", 3);
  store->SetString("name", "Finn");
  // Flushing first makes the store clean, so Dirty below can only come from the calls that follow.
  ASSERT_TRUE(store->Flush());
  store->SetInt("level", 3);
  store->SetString("name", "Finn");
  store->DeleteKey("absent");
  EXPECT_FALSE(store->Dirty());
  store->SetString("level", "3");  // same digits, other type: a change
  EXPECT_TRUE(store->Dirty());
}

TEST_F(ProfileStoreFileTest, FlushCommitsSetsAndDeletesForTheNextOpen) {
  // The length is given because a plain literal would end at the zero byte, after 3 characters.
  // The count is 3 + 1 + 6 + 1 for the ASCII part and 2 for the UTF-8 letter, 13 in all.
  const std::string awkward("nul\0inside \xC3\xA9", 13);
  {
    auto store = ProfileStore::Open(file_);
    ASSERT_NE(store, nullptr);
    store->SetInt("max", std::numeric_limits<int32_t>::max());
    store->SetInt("min", std::numeric_limits<int32_t>::min());
    store->SetString("awkward", awkward);
    store->SetString("empty", "");
    // Committed by the first flush and deleted before the second, so the delete has to remove a
    // row that is already in the file.
    store->SetInt("doomed", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->Dirty());
    store->DeleteKey("doomed");
    store->SetInt("later", 5);
    ASSERT_TRUE(store->Flush());
    store->SetInt("lost", 9);  // never flushed: discarded with the store
  }
  auto store = ProfileStore::Open(file_);
  ASSERT_NE(store, nullptr);
  const std::vector<std::pair<std::string, Value>> expected = {
      {"awkward", awkward},
      {"empty", std::string()},
      {"later", 5},
      {"max", std::numeric_limits<int32_t>::max()},
      {"min", std::numeric_limits<int32_t>::min()},
  };
  EXPECT_EQ(store->Entries(), expected);
  EXPECT_FALSE(store->Dirty());
}

TEST_F(ProfileStoreFileTest, DeleteAllThenSetInOneFlushKeepsOnlyTheNewKeys) {
  {
    auto store = ProfileStore::Open(file_);
    store->SetInt("old", 1);
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->Flush());
    // The wipe must be applied before the sets that follow it. In the other order "kept" and "new"
    // would be lost, and without the wipe "old" would survive.
    store->DeleteAll();
    store->SetInt("kept", 2);
    store->SetInt("new", 3);
    ASSERT_TRUE(store->Flush());
  }
  auto store = ProfileStore::Open(file_);
  const std::vector<std::pair<std::string, Value>> expected = {{"kept", 2}, {"new", 3}};
  EXPECT_EQ(store->Entries(), expected);
}

TEST_F(ProfileStoreFileTest, FailedFlushKeepsChangesPendingAndCleanFlushTouchesNothing) {
  auto store = ProfileStore::Open(file_);
  ASSERT_NE(store, nullptr);
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Flush());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // An exclusive transaction on a second connection holds the lock that a commit needs, which
  // makes Flush fail without harming the file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // With nothing pending, Flush must not even need the lock.
  EXPECT_TRUE(store->Flush());
  store->SetInt("a", 2);
  store->DeleteAll();
  store->SetString("b", "x");
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->Dirty());
  EXPECT_EQ(store->GetString("b"), "x");
  EXPECT_FALSE(store->HasKey("a"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The retry has to carry the pending DeleteAll as well as the new key. If the failed flush had
  // forgotten the wipe, "a" would still be in the reopened file.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->Dirty());
  store.reset();
  auto reopened = ProfileStore::Open(file_);
  const std::vector<std::pair<std::string, Value>> expected = {{"b", std::string("x")}};
  EXPECT_EQ(reopened->Entries(), expected);
  EXPECT_NE(LogText().find("cannot save changes"), std::string::npos) << LogText();
}

TEST_F(ProfileStoreFileTest, FlushedWritesSurviveSigkillAndTheFileStaysIntact) {
  // The pipe tells the parent when the first flush is done, so the kill cannot come before the
  // values it checks were committed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto store = ProfileStore::Open(file_);
    // The child leaves through _exit, with a different code for each step, so it does not run the
    // test program's exit handlers a second time.
    if (store == nullptr) _exit(3);
    store->SetInt("coins", 1234);
    store->SetString("name", "Finn");
    if (!store->Flush()) _exit(4);
    const char byte = 'r';
    if (write(ready[1], &byte, 1) != 1) _exit(5);
    // Keep committing (and checkpointing) so the kill lands in the middle of some write.
    for (int32_t round = 0;; ++round) {
      store->SetInt("round", round);
      // The letter follows from the round, so the pair can be checked later: round 28 gives 28 %
      // 26 = 2, the letter c.
      store->SetString("filler", std::string(5000, static_cast<char>('a' + round % 26)));
      store->Flush();
    }
  }
  // The parent must close its write end. Otherwise read would wait for ever if the child ended
  // without sending its byte, instead of returning 0.
  close(ready[1]);
  char byte = 0;
  const bool flushed = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  // Gives the child 50 ms to get into its loop of commits before it is killed.
  if (flushed) usleep(50 * 1000);
  kill(child, SIGKILL);
  int status = 0;
  // Collects the child before any assertion on its fate, so a failed check does not leave it
  // behind as a zombie.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(flushed) << "child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = ProfileStore::Open(file_);
  ASSERT_NE(store, nullptr);
  // Whatever the killed process left half done must be recovered on open and not be mistaken for
  // damage.
  EXPECT_TRUE(DamagedCopies().empty()) << LogText();
  EXPECT_EQ(store->GetInt("coins"), 1234);
  EXPECT_EQ(store->GetString("name"), "Finn");
  // A flush is all or nothing: the filler belongs to the same round.
  if (store->HasKey("round")) {
    // The kill may land before the first round is committed, so this check applies only when a
    // round was stored.
    const int32_t round = store->GetInt("round");
    EXPECT_EQ(store->GetString("filler"), std::string(5000, static_cast<char>('a' + round % 26)));
  }
}

// One way to spoil a profile; the name becomes the last part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct DamageCase {
  const char* name;
  // Leaves something unusable at `file`.
  void (*damage)(const fs::path& file);
};

// Adds a "-wal" file as well, so the test covers moving a companion along with the main file.
void WriteGarbage(const fs::path& file) {
  WriteBytes(file, "this is not a database, just some bytes \x01\x02\x03");
  WriteBytes(fs::path(file.string() + "-wal"), "stale journal bytes");
}

// A valid SQLite database that belongs to something else: it opens without error, and only its
// tables show that it is not a profile.
void WriteForeignDatabase(const fs::path& file) {
  RawExec(file,
          "CREATE TABLE photos(id INTEGER PRIMARY KEY, path TEXT);"
          "INSERT INTO photos(path) VALUES('/tmp/a.png');");
}

// Stores 200 values of 300 bytes, about 60,000 bytes, so the file spans many pages. The inner
// block closes the store before the cut, and the half that remains still begins with a proper
// header.
void WriteTruncatedProfile(const fs::path& file) {
  {
    auto store = ProfileStore::Open(file);
    for (int i = 0; i < 200; ++i)
      store->SetString("key" + std::to_string(i), std::string(300, 'x'));
    store->Flush();
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

class ProfileStoreDamageTest : public ProfileStoreFileTest,
                               public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ProfileStoreDamageTest, DamagedFileIsKeptAsideAndAFreshProfileOpens) {
  GetParam().damage(file_);
  // Taken before the open, so every file present, companions included, can be compared with its
  // moved copy.
  std::map<std::string, std::string> before;  // file name -> bytes
  for (const auto& entry : fs::directory_iterator(dir_)) {
    before[entry.path().filename().string()] = ReadBytes(entry.path());
  }

  auto store = ProfileStore::Open(file_);
  ASSERT_NE(store, nullptr) << LogText();
  EXPECT_TRUE(store->Entries().empty());
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u) << LogText();
  const fs::path aside = copies.front();
  for (const auto& [name, bytes] : before) {
    // Drops the 14 characters of "profile.sqlite" and appends the rest to the copy's name:
    // "profile.sqlite-wal" leaves "-wal", and the main file leaves nothing.
    const fs::path moved = aside.string() + name.substr(file_.filename().string().size());
    EXPECT_EQ(ReadBytes(moved), bytes) << moved;
  }
  EXPECT_NE(LogText().find(file_.string()), std::string::npos) << LogText();
  EXPECT_NE(LogText().find(aside.string()), std::string::npos) << LogText();

  store->SetInt("fresh", 1);
  ASSERT_TRUE(store->Flush());
  store.reset();
  auto reopened = ProfileStore::Open(file_);
  EXPECT_EQ(reopened->GetInt("fresh"), 1);
  // Still one copy after the second open: the fresh profile is accepted and not set aside in turn.
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileStoreDamageTest,
                         ::testing::Values(DamageCase{"Garbage", WriteGarbage},
                                           DamageCase{"ForeignDatabase", WriteForeignDatabase},
                                           DamageCase{"TruncatedProfile", WriteTruncatedProfile}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProfileStoreFileTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  // The second round overwrites the fresh profile made by the first, and the two follow so closely
  // that their copies must not end up under one name.
  for (const char* bytes : {"first garbage", "second garbage"}) {
    WriteBytes(file_, bytes);
    ASSERT_NE(ProfileStore::Open(file_), nullptr);
  }
  std::set<std::string> kept;
  // Comparing contents shows that both originals survived, whatever their copies are called.
  for (const auto& copy : DamagedCopies()) kept.insert(ReadBytes(copy));
  EXPECT_EQ(kept, (std::set<std::string>{"first garbage", "second garbage"}));
}

TEST_F(ProfileStoreFileTest, EmptyFileIsAFreshProfileNotDamage) {
  // SQLite takes a file of zero bytes for a new database, so there is nothing to keep aside.
  WriteBytes(file_, "");
  auto store = ProfileStore::Open(file_);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(DamagedCopies().empty());
  store->SetInt("k", 1);
  EXPECT_TRUE(store->Flush());
}

TEST_F(ProfileStoreFileTest, OddStoredValuesAreReadSafely) {
  // Opening and closing once creates the profile table that the inserts below need.
  ProfileStore::Open(file_).reset();
  RawExec(file_,
          "INSERT INTO profile VALUES('big', 5000000000), ('small', -5000000000),"
          " ('real', 2.75), ('hugeReal', 1e300), ('blob', X'6869');");

  auto store = ProfileStore::Open(file_);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(DamagedCopies().empty());
  // Numbers outside 32 bits are held at the nearest limit: 5000000000 reads as 2147483647. A real
  // loses its fraction, 2.75 to 2, and the blob bytes 68 69 read as the text "hi".
  EXPECT_EQ(store->GetInt("big"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetInt("small"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("real"), 2);
  EXPECT_EQ(store->GetInt("hugeReal"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetString("blob"), "hi");
  EXPECT_NE(LogText().find("'big'"), std::string::npos) << LogText();
}

TEST_F(ProfileStoreFileTest, UnusablePlaceGivesNullAndMovesNothing) {
  WriteBytes(dir_ / "plain", "x");
  fs::create_directory(file_);
  // The first place has a plain file where a folder is needed; the second is itself a folder.
  // Neither can hold a database, and neither is a damaged profile to be moved.
  for (const fs::path& place : {dir_ / "plain" / "profile.sqlite", file_}) {
    SCOPED_TRACE(place.string());
    EXPECT_EQ(ProfileStore::Open(place), nullptr);
    EXPECT_NE(LogText().find(place.string()), std::string::npos) << LogText();
  }
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_TRUE(fs::is_directory(file_));
}

}  // namespace
}  // namespace engine
