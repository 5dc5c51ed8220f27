// A crash at any moment of a match's end leaves the profile whole: either nothing of the match
// or all of it (its count, experience, pass experience, coins, gems and reward-fish progress),
// in every mode, won or lost. The file system stops taking writes after each commit in turn,
// as a crash right after that commit would, and the next start reads the file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "match/GameManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"
#include "support/FaultVfs.h"

namespace deepfin {
namespace {

namespace fs = std::filesystem;

using Snapshot = std::map<std::string, int>;

// The keys one match writes.
constexpr const char* kMatchKeys[] = {
    Constants::coinsPref,     Constants::gemsPref,         Constants::xpPref,
    Constants::passXPPref,    Constants::gamesWonPref,     Constants::gamesLostPref,
    Constants::gameLevelPref, Constants::levelsPlayedPref, Constants::rewardFishProgressPref,
};

Snapshot Take(const engine::ProfileStore& s) {
  Snapshot out;
  for (const char* key : kMatchKeys) out[key] = s.GetInt(key);
  return out;
}

std::string Describe(const Snapshot& s) {
  std::string out;
  for (const auto& [key, value] : s) out += key + "=" + std::to_string(value) + " ";
  return out;
}

// Ends the match from inside a frame, as the timer, the boss's death or a closing revive
// panel do.
class EndsTheMatch : public engine::Behaviour {
 public:
  bool won = true;

 protected:
  void Update() override {
    if (done_) return;
    done_ = true;
    if (GameManager* gm = GameManager::instance.get()) won ? gm->LevelComplete() : gm->LevelFail();
  }

 private:
  bool done_ = false;
};

struct EndCase {
  Modes mode;
  bool won;
};
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << ModeName(c.mode) << (c.won ? " won" : " lost");
}

class MatchCommits : public testing::EngineFixture, public ::testing::WithParamInterface<EndCase> {
 protected:
  static constexpr int kNever = std::numeric_limits<int>::max();

  void ConfigureEngine(engine::Engine::Options& o) override {
    faults = std::make_unique<testing::FaultVfs>();
    o.store = engine::ProfileStore::Open(file);
  }
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-commits-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "profile.sqlite";
    EngineFixture::SetUp();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    faults.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Plays the end of a match of the case on a returning player's profile; the disk takes no
  // writes after the `stopAfter`-th commit from the frame the match ends. Returns the state
  // of the match's keys in the file before the end and after it, and counts the commits.
  void Play(int stopAfter, Snapshot& before, Snapshot& after, int& commits) {
    TearDown();
    SetUp();
    ASSERT_NE(store().File(), fs::path());
    store().SetInt(Constants::playerLevel, 40);
    store().SetInt(Constants::coinsPref, 1000);
    store().SetInt(Constants::gemsPref, 5);
    store().SetInt(Constants::xpPref, 30);
    store().SetInt(Constants::passXPPref, 200);
    store().SetInt(Constants::gamesWonPref, 2);
    store().SetInt(Constants::gamesLostPref, 3);
    store().SetInt(Constants::gameLevelPref, 4);
    store().SetInt(Constants::levelsPlayedPref, 1);
    store().SetInt(Constants::rewardFishProgressPref, 40);
    LaunchSettings s;
    s.mode = GetParam().mode;
    ASSERT_EQ(StartGame(*e, s), "");
    ASSERT_TRUE(FramesUntilScene(SceneOfMode(GetParam().mode)));
    Frames(20);
    ASSERT_FALSE(store().Dirty());
    before = Take(store());
    {
      engine::Engine::ConstructionScope scope(*e);
      e->CreateObject("Ender")->AddComponent<EndsTheMatch>()->won = GetParam().won;
    }
    commits = 0;
    for (int i = 0; i < 250; ++i) {  // 5 s: past the Tap mode's 2.5 s before its results
      const int writes = faults->writes;
      Frames(1);
      if (faults->writes != writes && ++commits == stopAfter) faults->writeFault = SQLITE_IOERR;
    }
    ASSERT_TRUE(MatchOver(*e));
    e.reset();  // the quit's save fails too once the disk has stopped
    faults.reset();
    auto next = engine::ProfileStore::Open(file);
    ASSERT_NE(next, nullptr);
    after = Take(*next);
  }

  fs::path dir, file;
  std::unique_ptr<testing::FaultVfs> faults;
};

TEST_P(MatchCommits, EveryStateACrashCanLeaveHoldsNoneOfTheMatchOrAllOfIt) {
  Snapshot none, all, unused;
  int commits = 0;
  ASSERT_NO_FATAL_FAILURE(Play(kNever, none, all, commits));
  ASSERT_GE(commits, 1);
  const bool tapLoss = GetParam().mode == Modes::Tap && !GetParam().won;
  // The whole match, as the rules pay it.
  EXPECT_GT(all[Constants::xpPref], none[Constants::xpPref]);
  EXPECT_GT(all[Constants::passXPPref], none[Constants::passXPPref]);
  EXPECT_EQ(all[Constants::gamesWonPref], none[Constants::gamesWonPref] + GetParam().won);
  EXPECT_EQ(all[Constants::gamesLostPref], none[Constants::gamesLostPref] + !GetParam().won);
  if (!tapLoss) {
    EXPECT_GT(all[Constants::coinsPref], none[Constants::coinsPref]);
    EXPECT_EQ(all[Constants::gameLevelPref], none[Constants::gameLevelPref] + 1);
    EXPECT_EQ(all[Constants::levelsPlayedPref], 2);
    EXPECT_EQ(all[Constants::rewardFishProgressPref], 60);
  }

  for (int stop = 1; stop < commits; ++stop) {
    SCOPED_TRACE("the disk stops after commit " + std::to_string(stop) + " of " +
                 std::to_string(commits));
    Snapshot start, left;
    int ignored = 0;
    ASSERT_NO_FATAL_FAILURE(Play(stop, start, left, ignored));
    ASSERT_EQ(start, none);
    EXPECT_TRUE(left == none || left == all)
        << "left: " << Describe(left) << "\nnone: " << Describe(none)
        << "\nall:  " << Describe(all);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, MatchCommits,
                         ::testing::Values(EndCase{Modes::Tap, true}, EndCase{Modes::Tap, false},
                                           EndCase{Modes::IO, true}, EndCase{Modes::IO, false},
                                           EndCase{Modes::Sword, true},
                                           EndCase{Modes::Sword, false},
                                           EndCase{Modes::UnlimitedIO, false},
                                           EndCase{Modes::UnlimitedSword, false}));

}  // namespace
}  // namespace deepfin
