/*
 * Each test drives the `profile` command in-process on its own temporary folder and checks the
 * exit code, standard output and error text separately. The fixture's Run sends words through
 * ParseCommandLine and RunProfileCommand, so a value set in one call reaches the next through the
 * files of the data folder. The codes expected are 0 for success, 1 when the folder, the profile
 * or the key fails the command, and 2 when the request itself is refused. The last tests call the
 * data folder helpers directly, without the command.
 */
#include "app/ProfileCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/DataFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// Sorted because directory iteration has no fixed order; two snapshots are then equal when the
// same paths exist. File contents are not compared, and a `dir` that does not exist throws.
std::vector<fs::path> Contents(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

class ProfileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-cli-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string, and it holds
    // the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Named but not created: several tests check whether a command makes this folder.
    dataDir_ = root_ / "data";
  }
  void TearDown() override {
    // The error_code overloads keep a failed cleanup from throwing out of the fixture.
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  // Runs `deepfin profile <words>` against `dataDir`.
  Outcome Run(std::vector<std::string> words, const fs::path& dataDir) {
    words.insert(words.begin(), "profile");
    words.push_back("--data-dir");
    words.push_back(dataDir.string());
    auto parsed = ParseCommandLine(words);
    if (const auto* error = std::get_if<ParseError>(&parsed)) {
      // A word list the parser rejects is a mistake in the test, so it is recorded as a failure
      // here; -1 matches no code a test expects.
      ADD_FAILURE() << error->message;
      return {-1, "", ""};
    }
    std::ostringstream out, err;
    const int code = RunProfileCommand(std::get<Options>(parsed), out, err);
    return {code, out.str(), err.str()};
  }
  Outcome Run(std::vector<std::string> words) { return Run(std::move(words), dataDir_); }

  fs::path root_;
  fs::path dataDir_;
};

TEST_F(ProfileCommandTest, ListPrintsKeyEqualsValueSortedByKey) {
  EXPECT_EQ(Run({"list"}).out, "");
  // The keys are stored in the order zeta, alpha, mid, so the expected listing can come from
  // sorting but not from insertion order.
  ASSERT_EQ(Run({"set", "zeta", "1"}).code, 0);
  ASSERT_EQ(Run({"set", "--string", "alpha", "hello world"}).code, 0);
  ASSERT_EQ(Run({"set", "mid", "-7"}).code, 0);
  const Outcome listed = Run({"list"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, "alpha=hello world\nmid=-7\nzeta=1\n");
  EXPECT_EQ(listed.err, "");
}

TEST_F(ProfileCommandTest, SetThenGetRoundTrips) {
  // All rows store under the same key, so each one also overwrites the value before it, including
  // the change from a number to text. The second and third rows are the two ends of the int32
  // range. The empty string prints as a bare newline.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"set", "k", "42"}, "42\n"},
      {{"set", "k", "-2147483648"}, "-2147483648\n"},
      {{"set", "k", "2147483647"}, "2147483647\n"},
      {{"set", "k", "007", "--string"}, "007\n"},  // text that looks like a number stays text
      {{"set", "k", "", "--string"}, "\n"},
  };
  for (const auto& [set, printed] : cases) {
    SCOPED_TRACE(::testing::PrintToString(set));
    const Outcome stored = Run(set);
    EXPECT_EQ(stored.code, 0) << stored.err;
    const Outcome got = Run({"get", "k"});
    EXPECT_EQ(got.code, 0) << got.err;
    EXPECT_EQ(got.out, printed);
  }
}

TEST_F(ProfileCommandTest, SetRefusesAValueThatIsNotAnInt32AndTouchesNothing) {
  // In turn: digits followed by a letter, one past each end of the int32 range, no text at all,
  // and a sign without digits. The message has to mention --string, the option that stores such a
  // value as text.
  for (const char* value : {"12x", "2147483648", "-2147483649", "", "+"}) {
    SCOPED_TRACE(value);
    const Outcome refused = Run({"set", "k", value});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--string"), std::string::npos) << refused.err;
  }
  // No earlier call made the folder, so its absence shows that the value is checked before
  // anything is created.
  EXPECT_FALSE(fs::exists(dataDir_));
}

TEST_F(ProfileCommandTest, GetOfAnAbsentKeyFailsWithAMessageOnly) {
  const Outcome got = Run({"get", "nothing"});
  EXPECT_EQ(got.code, 1);
  // Empty output with code 1 tells an absent key from a stored empty string, which prints a
  // newline with code 0.
  EXPECT_EQ(got.out, "");
  EXPECT_NE(got.err.find("'nothing'"), std::string::npos) << got.err;
}

TEST_F(ProfileCommandTest, ResetNeedsYes) {
  ASSERT_EQ(Run({"set", "coins", "5"}).code, 0);
  const Outcome refused = Run({"reset"});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
  // The refused reset must leave the value in place, not just return an error.
  EXPECT_EQ(Run({"get", "coins"}).out, "5\n");

  EXPECT_EQ(Run({"reset", "--yes"}).code, 0);
  EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(ProfileCommandTest, ListQuotesWhatCouldBeMisread) {
  // Printed bare, this entry would read a=b=x, and the key could be taken for `a`; the key is
  // quoted instead.
  ASSERT_EQ(Run({"set", "--string", "a=b", "x"}).code, 0);
  // The line break, the quotes and the control byte make the value quoted and escaped, so one
  // entry stays on one line. The plain key `name` stays unquoted.
  ASSERT_EQ(Run({"set", "--string", "name", "two\nlines \"and\" \x01"}).code, 0);
  EXPECT_EQ(Run({"list"}).out, "\"a=b\"=x\nname=\"two\\nlines \\\"and\\\" \\x01\"\n");
  EXPECT_EQ(Run({"get", "a=b"}).out, "x\n") << "one value alone is printed as stored";
}

// Reading reports a damaged profile and leaves it be; changing waits for no running game.
TEST_F(ProfileCommandTest, ReadingNeverRepairsAndChangesNeedTheFolder) {
  ASSERT_EQ(Run({"set", "coins", "5"}).code, 0);
  const fs::path file = ProfileFile(dataDir_);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string broken = bytes;
  // The replacement is exactly 16 characters, so the file keeps its length and only the start of
  // it, where SQLite keeps its format header, is spoiled.
  broken.replace(0, 16, "garbage garbage!");
  // The temporary stream is destroyed at the end of the statement, which writes and closes the
  // file before the next command reads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
  const auto before = Contents(dataDir_);
  for (const char* action : {"list", "get"}) {
    SCOPED_TRACE(action);
    const Outcome read = Run(action == std::string("get") ? std::vector<std::string>{"get", "coins"}
                                                          : std::vector<std::string>{"list"});
    EXPECT_EQ(read.code, 1);
    EXPECT_NE(read.err.find("is damaged"), std::string::npos) << read.err;
    EXPECT_EQ(Contents(dataDir_), before) << "nothing moved, nothing made";
  }
  // The good bytes go back first, so that the refusals below can come only from the held lock.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  std::string error;
  // The test itself holds the folder in place of a running game. Run works in this same process,
  // so the lock must also keep out a second holder within one process.
  auto held = DataFolderLock::Acquire(dataDir_, error);
  ASSERT_NE(held, nullptr) << error;
  for (std::vector<std::string> change : {std::vector<std::string>{"set", "coins", "9"},
                                          std::vector<std::string>{"reset", "--yes"}}) {
    const Outcome refused = Run(change);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("another deepfin is using"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(Run({"get", "coins"}).out, "5\n") << "reading works while a game holds the folder";
  // Releasing the lock is all it takes for the same change to succeed.
  held.reset();
  EXPECT_EQ(Run({"set", "coins", "9"}).code, 0);
}

TEST_F(ProfileCommandTest, UnusableDataFolderFailsAndCreatesNothing) {
  std::ofstream(root_ / "plain") << "x";
  const auto before = Contents(root_);
  // None of the three can be a directory: the first lies below a regular file, the second below a
  // device, and the third is the regular file itself.
  for (const fs::path& dir : {root_ / "plain" / "data", fs::path("/dev/null/x"), root_ / "plain"}) {
    SCOPED_TRACE(dir.string());
    for (const auto& words : {std::vector<std::string>{"list"}, {"set", "coins", "1"}}) {
      SCOPED_TRACE(words[0]);
      const Outcome failed = Run(words, dir);
      EXPECT_EQ(failed.code, 1);
      EXPECT_EQ(failed.out, "");
      EXPECT_NE(failed.err.find("data folder " + dir.string()), std::string::npos) << failed.err;
    }
  }
  EXPECT_EQ(Contents(root_), before);
}

// Reading a data folder that is not there yet: an empty profile, and no folder made.
TEST_F(ProfileCommandTest, ReadingCreatesNothingNotEvenTheFolder) {
  const fs::path fresh = root_ / "new" / "a" / "b";
  const Outcome listed = Run({"list"}, fresh);
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, "");
  const Outcome got = Run({"get", "coins"}, fresh);
  EXPECT_EQ(got.code, 1);
  EXPECT_NE(got.err.find("no key 'coins'"), std::string::npos) << got.err;
  // Checks the topmost missing folder, so creating even one of the three levels would fail the
  // test.
  EXPECT_FALSE(fs::exists(root_ / "new"));
}

TEST_F(ProfileCommandTest, ReadOnlyDataFolderFailsAndCreatesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  fs::create_directory(dataDir_);
  // Without write permission the folder can be listed and entered, but no file can be added to it.
  fs::permissions(dataDir_, fs::perms::owner_read | fs::perms::owner_exec);
  const Outcome failed = Run({"set", "k", "1"});
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.err.find(dataDir_.string()), std::string::npos) << failed.err;
  EXPECT_TRUE(fs::is_empty(dataDir_));
}

TEST(DataFolderTest, DefaultFollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME counts; unset, empty and relative values all fall back to
  // .local/share under HOME.
  const Case cases[] = {
      {"/xdg/data", "/home/u", "/xdg/data/deepfin"},
      {nullptr, "/home/u", "/home/u/.local/share/deepfin"},
      {"", "/home/u", "/home/u/.local/share/deepfin"},
      {"relative/data", "/home/u", "/home/u/.local/share/deepfin"},
  };
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied into strings because setenv and unsetenv may invalidate the pointers getenv returned.
  const std::optional<std::string> xdgBefore =
      savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
  const std::optional<std::string> homeBefore =
      savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(DefaultDataFolder(), fs::path(c.expected));
  }
  // The environment belongs to the whole process, so later tests would see the last row's values.
  // The loop uses EXPECT rather than ASSERT, so a failed row still reaches this restore.
  xdgBefore ? setenv("XDG_DATA_HOME", xdgBefore->c_str(), 1) : unsetenv("XDG_DATA_HOME");
  homeBefore ? setenv("HOME", homeBefore->c_str(), 1) : unsetenv("HOME");
}

TEST_F(ProfileCommandTest, PreparedDataFolderIsCreatedAndLeftEmpty) {
  std::string error;
  // dataDir_ does not exist yet either, so preparing the nested folder has to create its parent
  // too.
  ASSERT_TRUE(PrepareDataFolder(dataDir_ / "nested", error)) << error;
  EXPECT_TRUE(fs::is_directory(dataDir_ / "nested"));
  EXPECT_TRUE(fs::is_empty(dataDir_ / "nested"));
  EXPECT_EQ(ProfileFile(dataDir_), dataDir_ / "profile.sqlite");
}

}  // namespace
}  // namespace app
