// The holiday pass as the menu builds it: levels from pass experience, the countdown, claiming
// the slots of both tracks, and the pages of levels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/DuplicateCoins.h"
#include "menu/MenuManager.h"
#include "menu/PassLevelsReachedBar.h"
#include "menu/PassMainScript.h"
#include "menu/PassRewardUI.h"
#include "profile/Constants.h"
#include "profile/DateText.h"
#include "profile/FishData.h"
#include "profile/TimeManager.h"
#include "scenes/Catalogue.h"
#include "scenes/Game.h"
#include "scenes/PassRewardTable.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

using namespace std::chrono;

class PassTest : public testing::EngineFixture {
 protected:
  // The menu open inside the pass window, `left` before its end, with the daily panel already
  // seen today so that nothing opens over the pass.
  void OpenMenu(microseconds left = days{12} + hours{5} + minutes{30}) {
    store().SetString("DailyRewardPanelShownDate",
                      DateText::Format(e->platform().clock->LocalNow()));
    menu = testing::StartOnTheMenu(*e);
    ASSERT_NE(menu, nullptr);
    const engine::DateTime start = *DateText::StartOfDay(
        menu->passStartingYear, menu->passStartingMonth, menu->passStartingDay);
    clock = TimeManager::Instance();
    testing::AnnounceServerTime(start + days{60} - left);
    pass = e->FindObjectOfType<PassMainScript>(true);
    ASSERT_NE(pass, nullptr);
  }
  void OpenPass() { ClickOn("PassBtn"); }
  bool PassOpen() const { return pass->gameObject().activeInHierarchy(); }
  bool Shown(const std::string& name) const { return e->Find(name) != nullptr; }
  PassRewardUI* Slot(const std::string& name) const {
    engine::GameObject* o = e->Find(name);
    return o ? o->GetComponent<PassRewardUI>() : nullptr;
  }
  int Reached() const {
    int n = 0;
    for (const auto& marker : pass->rewardsCountImages)
      n += marker->sprite == pass->rewardReachedSprite ? 1 : 0;
    return n;
  }

  MenuManager* menu = nullptr;
  TimeManager* clock = nullptr;
  PassMainScript* pass = nullptr;
};

// Level n from (n - 1) x 500; the level bar counts the experience against the next level's
// threshold, the track bar along the ten levels, the small read-out inside the current level.
struct LevelCase {
  int xp;
  int level;
  float levelBar, trackBar, insideLevel;
  int markersReached;
};

class PassLevels : public PassTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PassLevels, FollowThePassExperience) {
  const LevelCase& c = GetParam();
  store().SetInt("HolidayPassXP", c.xp);
  OpenMenu();
  OpenPass();
  ASSERT_TRUE(PassOpen());
  EXPECT_EQ(PassMainScript::CurrentLevel(), c.level);
  EXPECT_EQ(pass->levelTxt->text, std::to_string(c.level));
  EXPECT_NEAR(pass->levelBar->value(), c.levelBar, 1e-4);
  EXPECT_NEAR(pass->rewardsGainedBar->value(), c.trackBar, 1e-4);
  EXPECT_EQ(Reached(), c.markersReached);
  auto* readOut = e->FindObjectOfType<PassLevelsReachedBar>();
  ASSERT_NE(readOut, nullptr);
  EXPECT_NEAR(readOut->slider->value(), c.insideLevel, 1e-4);
  EXPECT_EQ(readOut->levelTxt->text, std::to_string(c.level));
  // Every slot shown is open exactly when its level is reached, on either track.
  for (const auto* track : {&pass->freeRewards, &pass->goldRewards})
    for (const auto& slot : *track) {
      if (!slot->gameObject().activeInHierarchy()) continue;
      SCOPED_TRACE(slot->gameObject().name());
      EXPECT_EQ(slot->Claimable(), slot->index <= c.level);
      EXPECT_EQ(slot->lockObject->activeSelf(), slot->index > c.level);
    }
}

INSTANTIATE_TEST_SUITE_P(Experience, PassLevels,
                         ::testing::Values(LevelCase{0, 1, 0, 0, 0, 1},
                                           LevelCase{499, 1, 0.998f, 499 / 4500.0f, 0.998f, 1},
                                           LevelCase{500, 2, 0.5f, 500 / 4500.0f, 0, 2},
                                           LevelCase{4500, 10, 0.9f, 1, 0, 10},
                                           // Past the last level the track stays full.
                                           LevelCase{6200, 13, 6200 / 6500.0f, 1, 0.4f, 10},
                                           // A damaged negative value counts as none.
                                           LevelCase{-700, 1, 0, 0, 0, 1}));

TEST_F(PassTest, TheCountdownShowsWholeDaysAndTheHoursLeftAndFollowsTheClock) {
  OpenMenu(days{1} + hours{20} + minutes{30});
  OpenPass();
  EXPECT_EQ(pass->springPassTimeLeft->text, "1Days 20Hours");
  clock->serverTime = menu->passEndingDate - (hours{20} + minutes{30});
  Frames(1);
  EXPECT_EQ(pass->springPassTimeLeft->text, "0Days 20Hours");
  // Left open past the end of the window, it stops at nothing left.
  clock->serverTime = menu->passEndingDate + hours{3};
  Frames(1);
  EXPECT_EQ(pass->springPassTimeLeft->text, "0Days 0Hours");
}

TEST_F(PassTest, OpensFromThePassButtonAndClosesByCloseBackAndEscape) {
  OpenMenu();
  EXPECT_FALSE(PassOpen());
  OpenPass();
  ASSERT_TRUE(PassOpen());
  ClickOn("Close");
  EXPECT_FALSE(PassOpen());
  OpenPass();
  PressKey(engine::Key::Escape);
  EXPECT_FALSE(PassOpen());
  OpenPass();
  menu->Back();
  EXPECT_FALSE(PassOpen());
}

// Claiming a slot sets its own track's key for its level and nothing on the other track.
struct ClaimCase {
  const char* button;
  const char* claimedKey;
  const char* otherKey;
  const char* grantKey;
  int granted;
};

class PassClaims : public PassTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(PassClaims, SetTheSlotsKeyAndGrantItsReward) {
  const ClaimCase& c = GetParam();
  store().SetInt("HolidayPassXP", 1000);
  OpenMenu();
  const int before = store().GetInt(c.grantKey);
  OpenPass();
  ClickOn(c.button);
  EXPECT_EQ(store().GetInt(c.claimedKey), 1);
  EXPECT_FALSE(store().HasKey(c.otherKey));
  EXPECT_EQ(store().GetInt(c.grantKey), before + c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    LevelThree, PassClaims,
    ::testing::Values(
        // Free level 3 is fish 1; gold level 3 is 500 coins.
        ClaimCase{"Free3Claim", "FreePassRewardClaimed3", "GoldPassRewardClaimed3", "Fish1", 1},
        ClaimCase{"Gold3Claim", "GoldPassRewardClaimed3", "FreePassRewardClaimed3", "coins", 500}));

// A profile on disk, to see what a game killed right after a claim would find.
class PassOnDisk : public PassTest {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override {
    std::string dir = (std::filesystem::temp_directory_path() / "deepfin-pass-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    folder = dir;
    o.store = engine::ProfileStore::Open(folder / "profile.sqlite");
  }
  void TearDown() override {
    PassTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(PassOnDisk, AClaimPaysOnceIsOnDiskAtOnceAndStaysClaimed) {
  store().SetInt("HolidayPassXP", 1000);
  store().SetInt("coins", 40);
  OpenMenu();
  OpenPass();
  PassRewardUI* slot = Slot("Free1Reward");  // 100 coins
  ASSERT_NE(slot, nullptr);
  ClickOn("Free1Claim");
  EXPECT_EQ(store().GetInt("coins"), 140);
  {
    // The frame of the click committed the claim together with its coins.
    auto killed = engine::ProfileStore::Open(folder / "profile.sqlite");
    ASSERT_NE(killed, nullptr);
    EXPECT_EQ(killed->GetInt("FreePassRewardClaimed1"), 1);
    EXPECT_EQ(killed->GetInt("coins"), 140);
  }
  EXPECT_FALSE(Shown("Free1Claim"));
  EXPECT_TRUE(slot->claimedObj->activeSelf());
  EXPECT_FALSE(slot->glowObj->activeSelf());
  EXPECT_EQ(testing::RevealShown(), "Your reward | 100 coins | OK");
  ClickOn("RevealOk");

  // A click that arrives late, or on a slot whose level is ahead, pays nothing.
  slot->ClaimBtn();
  Slot("Free4Reward")->ClaimBtn();
  Frames(1);
  EXPECT_EQ(store().GetInt("coins"), 140);
  EXPECT_FALSE(store().HasKey("FreePassRewardClaimed4"));

  // Closed and opened again, and in a new visit of the menu, it stays claimed.
  ClickOn("Close");
  OpenPass();
  EXPECT_FALSE(Shown("Free1Claim"));
  EXPECT_TRUE(Shown("Gold1Claim"));
  e->LoadScene(Constants::menuScene);
  Frames(3);
  ASSERT_NE(MenuManager::instance.get(), menu);
  pass = e->FindObjectOfType<PassMainScript>(true);
  OpenPass();
  EXPECT_FALSE(Shown("Free1Claim"));
  EXPECT_EQ(store().GetInt("coins"), 140);
}

TEST_F(PassTest, AnItemAlreadyOwnedPaysTheDuplicateCoinsOnceAndTheCardSaysSo) {
  store().SetInt("HolidayPassXP", 2000);  // level 5: free level 5 is crown 1, a common one
  store().SetInt("Crown1", 1);
  store().SetInt("coins", 70);
  store().SetInt("gems", 3);
  OpenMenu();
  OpenPass();
  ClickOn("Free5Claim");
  EXPECT_EQ(store().GetInt("FreePassRewardClaimed5"), 1);
  EXPECT_EQ(store().GetInt("Crown1"), 1);
  EXPECT_EQ(store().GetInt("coins"),
            70 + DuplicateCoins::For(PassRewardType::Crown, BuyType::Coins));
  EXPECT_EQ(store().GetInt("gems"), 3);
  EXPECT_TRUE(Slot("Free5Reward")->claimedObj->activeSelf());
  EXPECT_EQ(testing::RevealShown(),
            "A crown again! | Silver crown | Common | Already yours: +750 coins | Wear OK");
  ClickOn("RevealOk");
  EXPECT_EQ(testing::RevealShown(), "");
  // The claim is spent: another press, late or by hand, pays nothing more.
  Slot("Free5Reward")->ClaimBtn();
  Frames(1);
  EXPECT_EQ(store().GetInt("coins"), 70 + 750);
  EXPECT_EQ(testing::RevealShown(), "");
}

TEST_F(PassTest, ANewItemIsGrantedAndWearPutsItOnTheMenusFish) {
  store().SetInt("HolidayPassXP", 1000);  // level 3: free level 3 is fish 1
  OpenMenu();
  OpenPass();
  ClickOn("Free3Claim");
  EXPECT_EQ(store().GetInt("Fish1"), 1);
  EXPECT_EQ(store().GetInt("Fish"), 0) << "owned, not yet worn";
  EXPECT_EQ(testing::RevealShown(), "A new fish! | Azure fish | Common | Yours to wear | Wear OK");
  ClickOn("RevealWear");
  EXPECT_EQ(testing::RevealShown(), "");
  EXPECT_EQ(store().GetInt("Fish"), 1);
  auto* body = e->Find("Player")->GetComponentInChildren<FishData>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->fishID, 1) << "the menu's fish wears it at once";
  EXPECT_TRUE(PassOpen()) << "the card closed over the pass, which stays";

  // Coins and gems end on the card too, with OK alone.
  ClickOn("Gold1Claim");
  EXPECT_EQ(testing::RevealShown(), "Your reward | 10 gems | OK");
  PressKey(engine::Key::Escape);
  EXPECT_EQ(testing::RevealShown(), "");
  EXPECT_TRUE(PassOpen()) << "Escape took the card only";
}

TEST_F(PassTest, PagesOpenWhereTheNextClaimIsAndStayPutAfterAClaim) {
  store().SetInt("HolidayPassXP", 3000);  // level 7
  for (int level = 1; level <= 5; ++level) {
    store().SetInt(PassRewardUI::ClaimKey(false, level), 1);
    store().SetInt(PassRewardUI::ClaimKey(true, level), 1);
  }
  OpenMenu();
  OpenPass();
  EXPECT_EQ(pass->page(), 1) << "levels 1 to 5 are all claimed";
  EXPECT_TRUE(Shown("Free6Reward"));
  EXPECT_FALSE(Shown("Free1Reward"));
  EXPECT_TRUE(Shown("PassPrevPage"));
  EXPECT_FALSE(Shown("PassNextPage"));
  EXPECT_EQ(pass->pageTxt->text, "Levels 6-10");

  ClickOn("PassPrevPage");
  EXPECT_TRUE(Shown("Gold1Reward"));
  EXPECT_FALSE(Shown("Gold6Reward"));
  EXPECT_FALSE(Shown("PassPrevPage"));
  ClickOn("PassMarker8");
  EXPECT_TRUE(Shown("Gold8Reward"));
  PressKey(engine::Key::Left);
  EXPECT_EQ(pass->page(), 0);
  PressKey(engine::Key::Right);
  EXPECT_EQ(pass->page(), 1);
}

TEST_F(PassTest, AClaimKeepsThePageShownWhileAnOpeningShowsTheFirstClaim) {
  store().SetInt("HolidayPassXP", 3000);  // level 7, nothing claimed
  OpenMenu();
  OpenPass();
  EXPECT_EQ(pass->page(), 0);
  ClickOn("PassNextPage");
  ClickOn("Free7Claim");
  EXPECT_EQ(pass->page(), 1);
  ClickOn("RevealOk");
  ClickOn("Close");
  OpenPass();
  EXPECT_EQ(pass->page(), 0);
}

// The tables are authored by hand: every reward must name something the game has.
TEST(PassRewardTables, EveryLevelOfBothTracksGrantsSomethingThatExists) {
  const auto& free = FreePassRewards();
  const auto& gold = GoldPassRewards();
  ASSERT_EQ(free.size(), gold.size());
  ASSERT_GE(free.size(), 10u);
  for (const auto* track : {&free, &gold}) {
    bool kinds[5] = {};
    for (std::size_t i = 0; i < track->size(); ++i) {
      const PassReward& r = (*track)[i];
      SCOPED_TRACE((track == &free ? "free level " : "gold level ") + std::to_string(i + 1));
      kinds[static_cast<int>(r.rewardType)] = true;
      switch (r.rewardType) {
        case PassRewardType::Coins:
        case PassRewardType::Gems:
          EXPECT_GT(r.rewardAmount, 0);
          break;
        case PassRewardType::Fish:
          EXPECT_NE(FishIcon(r.index), nullptr);
          break;
        case PassRewardType::Crown:
          EXPECT_NE(CrownIcon(r.index), nullptr);
          break;
        case PassRewardType::Sword:
          EXPECT_NE(SwordIcon(r.index), nullptr);
          break;
      }
      // Item 0 of each kind is owned from the first run: it would be a reward of nothing.
      if (r.rewardType != PassRewardType::Coins && r.rewardType != PassRewardType::Gems) {
        EXPECT_GT(r.index, 0);
      }
    }
    for (bool kind : kinds) EXPECT_TRUE(kind) << "every kind of reward on each track";
  }
}

}  // namespace
}  // namespace deepfin
