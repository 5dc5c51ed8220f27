// The daily-reward calendar in the real menu: which days the server date unlocks, the wait for
// that date, claims that pay once and stay claimed, and the panel's ways in and out.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/DailyReward.h"
#include "menu/DailyRewardManager.h"
#include "menu/DuplicateCoins.h"
#include "menu/MenuManager.h"
#include "menu/ShopObj.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/DateText.h"
#include "profile/TimeManager.h"
#include "scenes/Catalogue.h"
#include "scenes/DailyRewardTable.h"
#include "scenes/Game.h"
#include "scenes/RewardIcons.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

using namespace std::chrono;
using engine::DateTime;

using testing::At;

const DateTime kFirstLogin = At(2027, 3, 1, 9, 30);

class DailyTest : public testing::EngineFixture {
 protected:
  void OpenMenu() {
    ASSERT_EQ(StartGame(*e, {}), "");
    WaitForMenu();
  }
  void WaitForMenu() {
    for (int i = 0; i < 200 && !MenuManager::instance; ++i) Frames(1);
    ASSERT_NE(MenuManager::instance.get(), nullptr);
    Frames(2);
  }
  // A returning player whose first visit was `first`; the panel opens by itself 1.5 s after
  // the menu.
  void ReturningPlayer(DateTime first = kFirstLogin) {
    store().SetInt("PlayBtnTut", 1);
    store().SetString("FirstLoginDate", DateText::Format(first));
  }
  void DateArrives(DateTime when) {
    ASSERT_NE(TimeManager::Instance(), nullptr);
    testing::AnnounceServerTime(when);
  }
  // The menu opens, the server says `now`, and the panel opens by itself and counts.
  void OpenPanelAt(DateTime now) {
    OpenMenu();
    DateArrives(now);
    Seconds(1.7f);
    ASSERT_TRUE(PanelOpen());
  }
  DailyRewardManager* Manager() { return e->FindObjectOfType<DailyRewardManager>(true); }
  bool PanelOpen() {
    DailyRewardManager* m = Manager();
    return m && m->gameObject().activeInHierarchy();
  }
  DailyReward& Day(int day) { return *Manager()->dailyRewards.at(day - 1).get(); }
  // One letter a day: L locked, U claimable, C claimed.
  std::string States() {
    std::string s;
    for (const auto& slot : Manager()->dailyRewards)
      s += "LUC"[static_cast<int>(slot->currentRewardState)];
    return s;
  }
  // What each state shows matches the state; the claim button is on screen exactly when the
  // day is claimable.
  void ExpectShownStates() {
    for (int day = 1; day <= 7; ++day) {
      SCOPED_TRACE("day " + std::to_string(day));
      const DailyReward& slot = Day(day);
      const RewardState st = slot.currentRewardState;
      EXPECT_EQ(slot.lockObjects[0]->activeSelf(), st == RewardState::locked);
      EXPECT_EQ(slot.unlockObjects[0]->activeSelf(), st == RewardState::Unlocked);
      EXPECT_EQ(slot.claimedObjects[0]->activeSelf(), st == RewardState::Claimed);
      EXPECT_EQ(e->Find("ClaimBtn" + std::to_string(day)) != nullptr, st == RewardState::Unlocked);
    }
  }
  int Coins() { return store().GetInt(Constants::coinsPref); }
  int Gems() { return store().GetInt(Constants::gemsPref); }
  static bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::string Status() { return Manager()->statusText->text; }
};

std::string OwnershipKey(const PassReward& r) {
  switch (r.rewardType) {
    case PassRewardType::Fish:
      return Constants::currentFishPref + std::to_string(r.index);
    case PassRewardType::Crown:
      return Constants::currentCrownPref + std::to_string(r.index);
    case PassRewardType::Sword:
      return Constants::currentSwordPref + std::to_string(r.index);
    default:
      return "";
  }
}

struct CountCase {
  const char* name;
  DateTime now;
  std::vector<int> claimedBefore;  // days whose claim key is already set
  const char* states;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class DailyCount : public DailyTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DailyCount, UnlocksOneDayPerWholeDaySinceTheFirstVisit) {
  const CountCase& c = GetParam();
  ReturningPlayer();
  for (int day : c.claimedBefore)
    store().SetInt(Constants::dailyRewardClaimed + std::to_string(day - 1), 1);
  OpenPanelAt(c.now);
  EXPECT_EQ(States(), c.states);
  ExpectShownStates();
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DailyCount,
    ::testing::Values(
        CountCase{"FirstVisit", kFirstLogin, {}, "ULLLLLL"},
        CountCase{"OneMinuteShortOfADay", kFirstLogin + hours{23} + minutes{59}, {}, "ULLLLLL"},
        CountCase{"OneDay", kFirstLogin + hours{24}, {}, "UULLLLL"},
        CountCase{"TenDays", kFirstLogin + days{10}, {}, "UUUUUUU"},
        // Unclaimed days wait; a claimed day stays claimed.
        CountCase{"DayFiveWithDayOneClaimed", kFirstLogin + days{4} + hours{1}, {1}, "CUUUULL"},
        // A claim stays even where the dates would not unlock the day (a clock set back).
        CountCase{"ClaimedAheadOfTheDate", kFirstLogin, {3}, "ULCLLLL"},
        // A first visit dated a full day or more after the server's now (the clock was set
        // back) stands, and nothing opens until time catches up with it.
        CountCase{"ServerBeforeTheFirstVisit", kFirstLogin - hours{25}, {}, "LLLLLLL"}),
    [](const auto& p) { return std::string(p.param.name); });

// A server date a full day before the first visit, and the ends of the calendar.
TEST(DailyUnlockedDays, ADayBeforeUnlocksNothingAndTheEndsOfTheCalendarDoNotOverflow) {
  struct Case {
    DateTime first, now;
    int days;
  };
  const DateTime late = *DateText::StartOfDay(9999, 12, 31) + hours{23} + minutes{59};
  const Case cases[] = {
      {kFirstLogin, kFirstLogin - hours{24}, 0},
      {kFirstLogin, kFirstLogin - hours{23} - minutes{59}, 1},
      {DateText::MinDate(), late, 7},
      {late, DateText::MinDate(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateText::Format(c.first) + " -> " + DateText::Format(c.now));
    EXPECT_EQ(DailyRewardManager::UnlockedDays(c.first, c.now), c.days);
  }
}

TEST_F(DailyTest, APanelOpenedBeforeTheDateWaitsForItAndThenCounts) {
  ReturningPlayer();
  OpenMenu();
  Seconds(1.7f);
  ASSERT_TRUE(PanelOpen()) << "it opens once a day by the device's calendar";
  Seconds(3);
  EXPECT_EQ(States(), "LLLLLLL") << "nothing is counted against an unknown date";
  ExpectShownStates();
  EXPECT_EQ(Status(), Manager()->offlineText);
  static_cast<engine::FakeNetworkReachability&>(*e->platform().network).reachable = true;
  Frames(1);
  EXPECT_EQ(Status(), Manager()->waitingText);

  // Closed and opened again while still waiting: it goes on waiting.
  ClickOn("Close");
  EXPECT_FALSE(PanelOpen());
  Manager()->gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(States(), "LLLLLLL");

  DateArrives(kFirstLogin + days{2} + hours{3});
  Frames(1);
  EXPECT_FALSE(Manager()->counted()) << "the count comes a moment after the date";
  Seconds(0.2f);
  EXPECT_EQ(States(), "UUULLLL");
  ExpectShownStates();
  EXPECT_EQ(Status(), "3 gifts are ready!");
}

TEST_F(DailyTest, EveryDayPaysItsGiftOnceAndStaysClaimed) {
  const auto& table = DailyRewardTable();
  ReturningPlayer();
  // An item the player has already: claiming it pays the duplicate's coins instead.
  int ownedDay = 0;
  for (int day = 7; day >= 1 && !ownedDay; --day)
    if (!OwnershipKey(table[day - 1]).empty()) ownedDay = day;
  ASSERT_NE(ownedDay, 0) << "the table has an item";
  store().SetInt(OwnershipKey(table[ownedDay - 1]), 1);
  OpenPanelAt(kFirstLogin + days{8});
  ASSERT_EQ(States(), "UUUUUUU");
  EXPECT_EQ(Status(), "7 gifts are ready!");

  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const PassReward& r = table[day - 1];
    DailyReward& slot = Day(day);
    EXPECT_EQ(slot.dayTxt->text, "DAY " + std::to_string(day));
    // An amount below 2 (an item) is not shown.
    EXPECT_EQ(slot.amountText->gameObject().activeSelf(), r.rewardAmount >= 2);
    if (r.rewardAmount >= 2) {
      EXPECT_EQ(slot.amountText->text, std::to_string(r.rewardAmount));
    }
    EXPECT_NE(slot.img->sprite, nullptr);
    const std::string item = OwnershipKey(r);
    if (!item.empty()) {
      const engine::Text* kind = slot.gameObject().FindChild("Kind")->GetComponent<engine::Text>();
      EXPECT_EQ(kind->text == "owned", day == ownedDay) << kind->text;
    }

    const int coins = Coins(), gems = Gems();
    const bool duplicate = day == ownedDay;
    const int duplicatePay = duplicate ? DuplicateCoins::For(r.rewardType, ItemRarity(r)) : 0;
    engine::Log::ClearCaptured();
    ClickOn("ClaimBtn" + std::to_string(day));
    EXPECT_EQ(Coins() - coins,
              (r.rewardType == PassRewardType::Coins ? r.rewardAmount : 0) + duplicatePay);
    EXPECT_EQ(Gems() - gems, r.rewardType == PassRewardType::Gems ? r.rewardAmount : 0);
    if (!item.empty()) {
      EXPECT_EQ(store().GetInt(item), 1);
    }
    // The card says what came: an item new or already owned, or the coins or gems.
    const std::string name = RevealLook(r).name;
    const std::string rarity = ShopObj::RarityLabel(ItemRarity(r));
    std::string kind = PassRewardTypeName(r.rewardType);
    kind[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(kind[0])));
    std::string card;
    if (duplicate) {
      EXPECT_GT(duplicatePay, 0);
      card = "A " + kind + " again! | " + name + " | " + rarity + " | Already yours: +" +
             std::to_string(duplicatePay) + " coins | Wear OK";
    } else if (!item.empty()) {
      card = "A new " + kind + "! | " + name + " | " + rarity + " | Yours to wear | Wear OK";
    } else {
      card = "Your reward | " + name + " | OK";
    }
    EXPECT_EQ(testing::RevealShown(), card);
    ClickOn("RevealOk");
    EXPECT_EQ(testing::RevealShown(), "");
    EXPECT_TRUE(Logged(std::string("Reward Claimed ") + PassRewardTypeName(r.rewardType) +
                       std::to_string(r.rewardAmount)));
    EXPECT_EQ(store().GetInt(slot.ClaimKey()), 1);
    // The key and the grant went into the profile in the frame of the click.
    EXPECT_FALSE(store().Dirty());
    EXPECT_EQ(slot.currentRewardState, RewardState::Claimed);
    ExpectShownStates();
  }
  EXPECT_EQ(Status(), Manager()->doneText);

  // A second claim of a claimed day pays nothing.
  const int coins = Coins(), gems = Gems();
  Day(1).ClaimBtn();
  Day(2).ClaimBtn();
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Gems(), gems);

  // Closed and opened, and on the next menu visit: still claimed.
  ClickOn("Close");
  Manager()->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(States(), "CCCCCCC");
  e->LoadScene(Constants::menuScene);
  Frames(3);
  Manager()->gameObject().SetActive(true);
  Seconds(0.2f);
  ASSERT_TRUE(Manager()->counted());
  EXPECT_EQ(States(), "CCCCCCC");
  ExpectShownStates();
  EXPECT_EQ(Coins(), coins);
}

// A clock that was set back finds a first visit dated after it: the date stays, nothing opens
// early, and the calendar runs from that date once the clock has caught up.
TEST_F(DailyTest, AFirstVisitAheadOfTheClockIsKeptUntilTimeCatchesUp) {
  ReturningPlayer(At(2027, 1, 10, 0));
  OpenPanelAt(At(2027, 1, 8, 23));
  Seconds(0.2f);
  EXPECT_EQ(store().GetString("FirstLoginDate"), "2027-01-10 00:00:00");
  EXPECT_EQ(States(), "LLLLLLL");

  e->LoadScene(Constants::menuScene);
  WaitForMenu();
  DateArrives(At(2027, 1, 10, 1));
  ClickOn("DailyRewardBtn");
  ASSERT_TRUE(PanelOpen());
  Seconds(0.2f);
  EXPECT_EQ(States(), "ULLLLLL") << "day 2 waits for 11 January";
  EXPECT_EQ(store().GetString("FirstLoginDate"), "2027-01-10 00:00:00");
}

TEST_F(DailyTest, TheMenuButtonOpensItEscapeAndCloseShutItAndAReopeningDoesNotRecount) {
  // The date is known when the menu opens: the button shows, and no panel opens by itself.
  ASSERT_EQ(StartGame(*e, {}), "");
  Frames(1);
  DateArrives(kFirstLogin);
  WaitForMenu();
  Seconds(2);
  ASSERT_FALSE(PanelOpen());

  ClickOn("DailyRewardBtn");
  EXPECT_TRUE(PanelOpen());
  Seconds(0.2f);
  EXPECT_EQ(States(), "ULLLLLL") << "the first visit is today";
  EXPECT_EQ(Status(), Manager()->readyText);
  PressKey(engine::Key::Escape);
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(MenuManager::instance->mainMenuPanel->activeSelf()) << "Escape only shut the panel";

  // Two days later in the same menu visit the days stay as they were counted.
  TimeManager::Instance()->serverTime += days{2};
  ClickOn("DailyRewardBtn");
  Seconds(0.2f);
  EXPECT_EQ(States(), "ULLLLLL");
  ClickOn("Close");
  EXPECT_FALSE(PanelOpen());
}

// The authored gifts: the kinds the calendar promises, amounts that make sense, and items that
// exist in the catalogue.
TEST(DailyRewardTable, NamesRealGifts) {
  const Database& db = CatalogueDatabase();
  bool coins = false, gems = false, item = false;
  int day = 1;
  for (const PassReward& r : DailyRewardTable()) {
    SCOPED_TRACE("day " + std::to_string(day++));
    switch (r.rewardType) {
      case PassRewardType::Coins:
      case PassRewardType::Gems:
        EXPECT_GE(r.rewardAmount, 2) << "an amount of 1 would not show";
        (r.rewardType == PassRewardType::Coins ? coins : gems) = true;
        break;
      case PassRewardType::Fish:
        EXPECT_LT(static_cast<std::size_t>(r.index), db.fishList.size());
        item = true;
        break;
      case PassRewardType::Crown:
        EXPECT_LT(static_cast<std::size_t>(r.index), db.crownList.size());
        item = true;
        break;
      case PassRewardType::Sword:
        EXPECT_LT(static_cast<std::size_t>(r.index), db.swordList.size());
        item = true;
        break;
    }
    if (r.rewardType >= PassRewardType::Fish) {
      EXPECT_EQ(r.rewardAmount, 1);
      EXPECT_GE(r.index, 0);
    }
  }
  EXPECT_TRUE(coins && gems && item);
}

}  // namespace
}  // namespace deepfin
