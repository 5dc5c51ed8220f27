// A disk that fills up during a match and frees up later: the game plays on, the results pay, and
// the pay reaches the file once the save can go through.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/UiManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"
#include "support/FaultVfs.h"

namespace deepfin {
namespace {

namespace fs = std::filesystem;

class StorageDuringMatch : public testing::EngineFixture {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-full-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    faults = std::make_unique<testing::FaultVfs>();
    o.store = engine::ProfileStore::Open(dir / "profile.sqlite");
  }
  void TearDown() override {
    EngineFixture::TearDown();
    faults.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<testing::FaultVfs> faults;
};

TEST_F(StorageDuringMatch, ThePayIsSavedOnceTheDiskHasRoomAgain) {
  ASSERT_NE(e->store().File(), fs::path());
  LaunchSettings s;
  s.mode = Modes::IO;
  s.bot = true;
  ASSERT_EQ(StartGame(*e, s), "");
  FramesUntilScene(Constants::ioLevelsScene);
  Frames(50);
  faults->writeFault = SQLITE_FULL;
  for (int i = 0; i < 60 * 200 && !MatchOver(*e); ++i) e->Step(1.0f / 60);
  ASSERT_TRUE(MatchOver(*e));
  const int coins = store().GetInt(Constants::coinsPref);
  ASSERT_GT(coins, 0) << "the results paid";
  EXPECT_TRUE(store().SaveFailing());
  EXPECT_TRUE(store().Dirty());

  faults->writeFault = 0;
  Frames(1);
  EXPECT_FALSE(store().Dirty()) << "saved at the next frame";
  auto reread = engine::ProfileStore::Open(dir / "profile.sqlite");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->GetInt(Constants::coinsPref), coins);
}

}  // namespace
}  // namespace deepfin

namespace deepfin {
namespace {

// Extra time the profile should not hold: a normal match either way, never an instant end.
class OddStoredTime : public testing::EngineFixture, public ::testing::WithParamInterface<int> {};

TEST_P(OddStoredTime, PlaysANormalIOMatch) {
  store().SetInt("IOTime", GetParam());
  LaunchSettings s;
  s.mode = Modes::IO;
  s.bot = true;
  ASSERT_EQ(StartGame(*e, s), "");
  FramesUntilScene(Constants::ioLevelsScene);
  for (int i = 0; i < 60 * 20; ++i) e->Step(1.0f / 60);
  EXPECT_EQ(MatchResult(*e), "running") << "twenty seconds in, the match still runs";
}

INSTANTIATE_TEST_SUITE_P(Values, OddStoredTime,
                         ::testing::Values(2147483647, -1000, -2147483647 - 1));

}  // namespace
}  // namespace deepfin
