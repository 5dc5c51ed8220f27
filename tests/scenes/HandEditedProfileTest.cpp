// A profile file edited by hand, with real numbers where the game keeps ints: the menu reads
// them within what play can reach.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

namespace fs = std::filesystem;

// Seeds a profile database through the store, overwrites four of its ints with reals by raw SQL,
// then starts the engine on that file and checks what the menu shows. The edit has to be finished
// before the base SetUp runs, because ConfigureEngine opens the same file through dir.
class HandEditedProfile : public testing::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "deepfin-edited-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    const fs::path file = dir / "profile.sqlite";
    {
      // The inner scope drops this store before sqlite3 opens the file directly.
      auto s = engine::ProfileStore::Open(file);
      ASSERT_NE(s, nullptr);
      // UPDATE changes only existing rows, so each key edited below needs one first; PlayBtnTut
      // keeps its 1.
      for (const char* key : {"XP", "coins", "playerLevel", "gems", "PlayBtnTut"})
        s->SetInt(key, 1);
      ASSERT_TRUE(s->Flush());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* edit =
        "UPDATE profile SET value = -1e300 WHERE key IN ('XP', 'playerLevel');"
        "UPDATE profile SET value = 1e300 WHERE key = 'coins';"
        "UPDATE profile SET value = -2.5 WHERE key = 'gems';";
    EXPECT_EQ(sqlite3_exec(db, edit, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EngineFixture::SetUp();
  }
  void ConfigureEngine(engine::Engine::Options& o) override {
    o.store = engine::ProfileStore::Open(dir / "profile.sqlite");
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // With an error code, remove_all reports a failed removal here instead of throwing.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(HandEditedProfile, RealNumbersAreReadWithinWhatPlayCanReach) {
  MenuManager* menu = testing::StartOnTheMenu(*e);
  ASSERT_NE(menu, nullptr);
  // Each value lands on its nearest bound: -1e300 gives level 1 and 0 XP, 1e300 coins the largest
  // 32-bit int, -2.5 gems 0.
  EXPECT_EQ(menu->playerLevelTxt->text, "1");
  EXPECT_EQ(menu->xpNeededTxt->text, "0/100");
  EXPECT_EQ(menu->coinsRequiredForLevelUp, 30);
  EXPECT_EQ(e->Find("Coins")->GetComponent<engine::Text>()->text, "2147483647");
  EXPECT_EQ(e->Find("Gems")->GetComponent<engine::Text>()->text, "0");
}

}  // namespace
}  // namespace deepfin
