// The main menu as the game builds it: its opening, the date work once the server's day is
// known, levels from experience, the upgrade, the video options, the name and the store links.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/DailyRewardManager.h"
#include "menu/MenuManager.h"
#include "menu/NamePanel.h"
#include "profile/Constants.h"
#include "profile/DateText.h"
#include "profile/TimeManager.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "services/InAppReviewManager.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

using namespace std::chrono;
using engine::DateTime;

using testing::At;

// Each test seeds the profile through store(), opens the menu, and then moves the fake platform
// under it: device clock, network, video and server date. Stored values must be written before
// OpenMenu, because the menu works on them as it opens. The device clock and the announced server
// time are separate sources, so a test that depends on both has to set both.
class MenuTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The cast is unchecked: it holds because the fixture's platform is built from fakes. The
    // shared pointer is the same object the game uses, so setting `ready` or calling Finish here
    // acts on the running menu.
    video = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
    // With no video ready, an upgrade can be paid for with coins alone until a test turns this on.
    video->ready = false;
  }
  engine::FakeDeviceClock& deviceClock() {
    return static_cast<engine::FakeDeviceClock&>(*e->platform().clock);
  }
  engine::FakeNetworkReachability& network() {
    return static_cast<engine::FakeNetworkReachability&>(*e->platform().network);
  }
  engine::FakeUrlOpener& urls() { return static_cast<engine::FakeUrlOpener&>(*e->platform().urls); }
  // A player who has been here before (no first-run hints), unless told otherwise.
  void Returning() { store().SetInt("PlayBtnTut", 1); }

  // Starts the game and waits on the menu's first frames.
  void OpenMenu() {
    menu = testing::StartOnTheMenu(*e);
    ASSERT_NE(menu, nullptr);
  }
  // The server clock announces `when` as the current time.
  void DateArrives(DateTime when) {
    ASSERT_NE(TimeManager::Instance(), nullptr);
    testing::AnnounceServerTime(when);
  }
  // An empty reference counts as not shown, and so does an object that is active itself but sits
  // under an inactive parent.
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  static bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // The `true` makes the search include inactive objects. The closed panel is inactive, so without
  // it a closed panel and a missing one would look the same.
  bool DailyOpen() {
    auto* daily = e->FindObjectOfType<DailyRewardManager>(true);
    return daily && daily->gameObject().activeInHierarchy();
  }
  // The button's look is chosen by switching its children on and off: the tests below find the
  // video offer at index 1 and the coins offer at index 2. Reordering those children breaks this
  // lookup.
  engine::GameObject* UpgradeVariant(std::size_t i) {
    return menu->upgradeBtn->children()[i].get();
  }

  std::shared_ptr<engine::FakeRewardedVideo> video;
  // Points into the current menu scene. After loading the scene again it has to be fetched anew
  // from MenuManager::instance.
  MenuManager* menu = nullptr;
};

TEST_F(MenuTest, FirstStartShowsThePlayHintAndOpensTheDailyPanelOnlyAfterTheDateArrives) {
  OpenMenu();
  EXPECT_TRUE(Shown(menu->playBtnTut));
  EXPECT_EQ(store().GetInt("PlayBtnTut"), 1);
  EXPECT_FALSE(Shown(menu->passBtn)) << "no date yet";
  EXPECT_FALSE(Shown(menu->dailyRewardBtnn));
  // Longer than the 1.5 s delay of the automatic opening, so a panel that was going to open would
  // be open by now.
  Seconds(2);
  EXPECT_FALSE(DailyOpen()) << "the first opening checks no daily panel";
  EXPECT_FALSE(store().HasKey("FirstLoginDate"));

  deviceClock().now = At(2026, 12, 30, 8, 30, 5);
  DateArrives(At(2026, 12, 30, 8, 30, 5));
  EXPECT_EQ(store().GetString("FirstLoginDate"), "2026-12-30 08:30:05");
  // With nothing stored, the last spin is dated exactly one day before the announced time: 30
  // December 08:30:05 gives 29 December 08:30:05.
  EXPECT_EQ(store().GetString("LastWheelSpinDate"), "2026-12-29 08:30:05");
  EXPECT_EQ(menu->firstLoginDate, At(2026, 12, 30, 8, 30, 5));
  EXPECT_TRUE(Shown(menu->passBtn));
  EXPECT_TRUE(Shown(menu->dailyRewardBtnn)) << "shown as soon as the date is known";
  // The two waits straddle the delay: still closed at 1.4 s, open at 1.6 s.
  Seconds(1.4f);
  EXPECT_FALSE(DailyOpen());
  Seconds(0.2f);
  EXPECT_TRUE(DailyOpen()) << "1.5 s of real time after the date";

  // A second date (the app came back to the front) keeps the first login.
  DateArrives(At(2027, 1, 2));
  // The first login is written when it is missing and left alone afterwards. The days of the daily
  // calendar are counted from it, so overwriting it would restart the calendar.
  EXPECT_EQ(store().GetString("FirstLoginDate"), "2026-12-30 08:30:05");
}

TEST_F(MenuTest, StoredDatesThatCannotBeReadBackCountAsMissing) {
  Returning();
  store().SetString("FirstLoginDate", "the day I started");
  // Shaped like a date, but there is no month 13, so matching the format is not enough to be
  // accepted.
  store().SetString("LastWheelSpinDate", "2027-13-01 00:00:00");
  OpenMenu();
  deviceClock().now = At(2027, 1, 10, 9);
  DateArrives(At(2027, 1, 10, 9));
  EXPECT_EQ(store().GetString("FirstLoginDate"), "2027-01-10 09:00:00");
  EXPECT_EQ(store().GetString("LastWheelSpinDate"), "2027-01-09 09:00:00");
  // The menu's own copy has to agree with the replaced text in the profile, not with the
  // unreadable one.
  EXPECT_EQ(menu->firstLoginDate, At(2027, 1, 10, 9));
  EXPECT_TRUE(Logged("\"FirstLoginDate\" holds 'the day I started'"));
  EXPECT_TRUE(Logged("LastWheelSpinDate"));
}

TEST_F(MenuTest, ADateKnownAtTheFirstOpeningOpensNoDailyPanelOnThatVisit) {
  ASSERT_EQ(StartGame(*e, {}), "");
  // DateArrives needs a TimeManager instance, so the game runs one frame first, while the menu is
  // still to come.
  Frames(1);
  DateArrives(At(2026, 12, 24));
  OpenMenu();
  EXPECT_TRUE(Shown(menu->passBtn));
  EXPECT_TRUE(Shown(menu->dailyRewardBtnn));
  EXPECT_TRUE(store().HasKey("FirstLoginDate"));
  Seconds(2);
  EXPECT_FALSE(DailyOpen());
}

// The automatic opening follows the device's local calendar, once a day; a stored date that
// cannot be read back counts as none.
struct DailyCase {
  // A null pointer leaves the key unset, which is an ordinary state and logs nothing. Text that
  // cannot be read also opens the panel, but is logged.
  const char* stored;  // nullptr: missing
  DateTime localNow;
  bool opens;
  bool warns;
  bool kept = false;  // the stored check stands (it is dated after today)
};

class MenuDailyPanel : public MenuTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(MenuDailyPanel, OpensOncePerLocalCalendarDay) {
  const DailyCase& c = GetParam();
  Returning();
  if (c.stored) store().SetString("DailyRewardPanelShownDate", c.stored);
  // The local clock is two hours ahead of UTC.
  deviceClock().offset = hours{2};
  // The fake clock holds UTC, so the local time of the case is shifted back by the offset. One
  // second past midnight on 1 February becomes 22:00:01 on 31 January in UTC; a check by the UTC
  // day would take that for the day already stored and keep the panel shut.
  deviceClock().now = c.localNow - hours{2};
  OpenMenu();
  Seconds(1.6f);
  EXPECT_EQ(DailyOpen(), c.opens);
  // The date is rewritten even when the panel stays shut: a check at 09:00 followed by one at
  // 23:59:59 on the same day leaves the later time. A stored date on a later day is the exception
  // and stays as it was.
  EXPECT_EQ(store().GetString("DailyRewardPanelShownDate"),
            c.kept ? std::string(c.stored) : DateText::Format(c.localNow));
  EXPECT_EQ(Logged("DailyRewardPanelShownDate"), c.warns);
}

// The pairs show that calendar days count, not elapsed hours: two seconds across midnight open the
// panel again, while almost fifteen hours within one day do not.
INSTANTIATE_TEST_SUITE_P(
    Dates, MenuDailyPanel,
    ::testing::Values(DailyCase{nullptr, At(2027, 1, 31), true, false},
                      DailyCase{"2027-01-31 09:00:00", At(2027, 1, 31, 23, 59, 59), false, false},
                      DailyCase{"2027-01-31 23:59:59", At(2027, 2, 1, 0, 0, 1), true, false},
                      DailyCase{"2026-12-31 10:00:00", At(2027, 1, 1, 9), true, false},
                      DailyCase{"", At(2027, 1, 31), true, true},
                      DailyCase{"yesterday-ish", At(2027, 1, 31), true, true},
                      DailyCase{"2027-02-30 10:00:00", At(2027, 1, 31), true, true},
                      // Checked later than today: a clock set back, a move west. Not again.
                      DailyCase{"2027-02-01 00:00:00", At(2027, 1, 31, 23), false, false, true},
                      DailyCase{"2027-02-03 10:00:00", At(2027, 1, 31), false, false, true},
                      DailyCase{"9999-12-31 23:59:59", At(2027, 1, 31), false, false, true}));

TEST_F(MenuTest, SecondVisitOnTheSameDayOpensTheDailyPanelOnce) {
  Returning();
  OpenMenu();
  Seconds(1.6f);
  ASSERT_TRUE(DailyOpen());
  ClickOn("Close");
  EXPECT_FALSE(DailyOpen());
  e->LoadScene(Constants::menuScene);
  Frames(3);
  // The reload replaced the manager, so the pointer from OpenMenu no longer refers to the menu on
  // screen.
  menu = MenuManager::instance.get();
  Seconds(2);
  EXPECT_FALSE(DailyOpen()) << "already opened today";
}

// The start instant belongs to the window and the end instant does not. All four dates reach the
// same open menu, so each arrival must decide anew whether the button shows, including hiding it
// again.
TEST_F(MenuTest, ThePassWindowIsHalfOpen) {
  struct Case {
    DateTime now;
    bool shown;
  };
  OpenMenu();
  // Taken from the menu's own fields, so the test follows the authored start date when that
  // changes.
  const DateTime start =
      *DateText::StartOfDay(menu->passStartingYear, menu->passStartingMonth, menu->passStartingDay);
  const Case cases[] = {
      {start - seconds{1}, false},
      {start, true},
      {start + days{60} - seconds{1}, true},
      {start + days{60}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateText::Format(c.now));
    DateArrives(c.now);
    EXPECT_EQ(Shown(menu->passBtn), c.shown);
    // The end depends on the start date alone, so it is the same before, during and after the
    // window.
    EXPECT_EQ(menu->passEndingDate, start + days{60});
  }
  EXPECT_TRUE(Logged("pass Start Time "));
}

// A level needs 50 * level + 50 experience. Level 10 takes 550 of the 1000 and leaves 450; level
// 11 would need 600, so the climb stops there.
TEST_F(MenuTest, ExperienceBecomesLevelsUntilTheNextRequirementIsOutOfReach) {
  Returning();
  store().SetInt(Constants::playerLevel, 10);
  store().SetInt(Constants::xpPref, 1000);
  OpenMenu();
  EXPECT_EQ(store().GetInt(Constants::playerLevel), 11);
  EXPECT_EQ(store().GetInt(Constants::xpPref), 450);
  EXPECT_EQ(MenuManager::playerLevel, 11);
  EXPECT_EQ(menu->playerLevelTxt->text, "11");
  EXPECT_EQ(menu->xpNeededTxt->text, "450/600");
  // 450 of the 600 needed for the next level.
  EXPECT_FLOAT_EQ(menu->xpNeededSlider->value(), 0.75f);
  // The upgrade price is 30 coins per level, counted on the level after the climb: 30 * 11, not 30
  // * 10.
  EXPECT_EQ(menu->coinsRequiredForLevelUp, 330);
}

// A profile holding what play cannot reach (an old build, a hand edit): the menu reads every
// number within what play can reach, the upgrade never pays out, and each odd key is logged.
TEST_F(MenuTest, StoredValuesPlayCannotReachAreReadWithinItsRange) {
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    int level, xp, coins, won, lost;
    const char* levelShown;
    const char* xpShown;
    int price;
    const char* coinsShown;
    DifficulltyLevel difficulty;
    // What the wallet holds afterwards: 100 coins less the price of 30 leave 70, while a wallet
    // read as 0 cannot pay and ends at 0, not at its negative value or further below it.
    int coinsAfterUpgrade;  // the upgrade pressed once
  } cases[] = {
      {"negative level", -1000000, 0, 0, 0, 0, "1", "0/100", 30, "0", DifficulltyLevel::Easy, 0},
      {"lowest level", kMin, 0, 100, 0, 0, "1", "0/100", 30, "100", DifficulltyLevel::Easy, 70},
      {"negative wallet and experience", 10, -100, -500, 0, 0, "10", "0/550", 300, "0",
       DifficulltyLevel::Easy, 0},
      {"negative match counts", 10, 0, 0, -1, -5, "10", "0/550", 300, "0", DifficulltyLevel::Easy,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh engine, profile and log. Otherwise the warnings and repaired values
    // of one case would carry into the next.
    TearDown();
    SetUp();
    Returning();
    store().SetInt(Constants::playerLevel, c.level);
    store().SetInt(Constants::xpPref, c.xp);
    store().SetInt(Constants::coinsPref, c.coins);
    store().SetInt(Constants::gamesWonPref, c.won);
    store().SetInt(Constants::gamesLostPref, c.lost);
    OpenMenu();
    EXPECT_EQ(menu->playerLevelTxt->text, c.levelShown);
    EXPECT_EQ(menu->xpNeededTxt->text, c.xpShown);
    EXPECT_EQ(menu->coinsRequiredForLevelUp, c.price);
    EXPECT_EQ(e->Find("Coins")->GetComponent<engine::Text>()->text, c.coinsShown);
    EXPECT_EQ(MenuManager::difficulltyLevel, c.difficulty);
    // Called directly because the button is hidden when there are neither coins nor a video, and
    // the method must hold its ground even then.
    menu->UpgradePlayer();
    EXPECT_EQ(store().GetInt(Constants::coinsPref), c.coinsAfterUpgrade);
    int warnings = 0;
    // The comparison adds 1 for each matching line, so a warning repeated on every read would show
    // up as a count above 1.
    for (const std::string& line : engine::Log::CapturedLines())
      warnings += line.find("\"playerLevel\" holds") != std::string::npos;
    EXPECT_EQ(warnings, c.level < 1 ? 1 : 0) << "one line for the key, however often it is read";
  }
}

// All the experience a profile can hold, at the lowest level it can hold (read as level 1):
// turned into levels at once, as one level after the other would, within a frame's work.
TEST_F(MenuTest, AnyStoredExperienceBecomesLevelsWithinOneFrame) {
  constexpr int kMax = std::numeric_limits<int>::max();
  int level = 1;
  std::int64_t xp = kMax;
  // The plain level-by-level climb serves as the reference, in 64 bits. From level 1 the largest
  // int reaches level 9267 with 319797 left over, short of the 463400 needed next.
  for (std::int64_t need = 100; xp >= need; need = 50LL * level + 50) {
    xp -= need;
    ++level;
  }
  Returning();
  store().SetInt(Constants::playerLevel, std::numeric_limits<int>::min());
  store().SetInt(Constants::xpPref, kMax);
  ASSERT_EQ(StartGame(*e, {}), "");
  double slowest = 0;  // seconds
  int menuFrames = 0;
  // The bound makes a menu that does not open fail the check below instead of looping forever.
  for (int i = 0; i < 300 && menuFrames < 3; ++i) {
    const auto start = steady_clock::now();
    Frames(1);
    // The timing wraps the whole frame, so the frame in which the menu first appears is measured
    // too, along with those before it. This is real time, unlike the waits in Seconds.
    slowest = std::max(slowest, duration<double>(steady_clock::now() - start).count());
    if (MenuManager::instance) ++menuFrames;
  }
  ASSERT_EQ(menuFrames, 3) << "the menu opened";
  EXPECT_EQ(store().GetInt(Constants::playerLevel), level);
  EXPECT_EQ(store().GetInt(Constants::xpPref), xp);
  EXPECT_EQ(MenuManager::playerLevel, level);
  EXPECT_LT(slowest, 1.0) << "seconds for the menu's first frame";
}

TEST_F(MenuTest, TheGameLevelShowsOneAboveTheStoredOneAndAFinishedMatchGetsTheUpgradeGift) {
  Returning();
  store().SetInt(Constants::playerLevel, 10);
  store().SetInt("gameLevel", 2);
  OpenMenu();
  EXPECT_EQ(menu->gameLevelTxt->text, "Level 3");
  // The gift equals the price at level 10, 30 * 10, so the upgrade can be bought at once and
  // leaves nothing over.
  EXPECT_EQ(store().GetInt(Constants::coinsPref), 300) << "the first-upgrade gift";
  EXPECT_EQ(store().GetInt("UpgradeTut"), 1);
  EXPECT_TRUE(Shown(menu->upgradeTut));
  EXPECT_TRUE(Shown(menu->upgradeBtn));
  EXPECT_TRUE(UpgradeVariant(2)->activeSelf()) << "the gift pays for the upgrade";

  // Exactly the price: the coins path, and the wallet is empty after it.
  ClickOn("UpgradeBtn");
  EXPECT_EQ(store().GetInt(Constants::coinsPref), 0);
  // One upgrade is worth two levels, whether paid with coins or with a video.
  EXPECT_EQ(store().GetInt(Constants::playerLevel), 12);
  EXPECT_FALSE(Shown(menu->upgradeTut));
  EXPECT_TRUE(Shown(menu->levelUpUIParticles));
  EXPECT_TRUE(Shown(menu->levelUpPlayerParticles));
  Seconds(1.1f);
  EXPECT_FALSE(Shown(menu->levelUpUIParticles)) << "the effects last a second";
  EXPECT_EQ(menu->playerLevelTxt->text, "12");
  EXPECT_EQ(menu->coinsRequiredForLevelUp, 360);
  EXPECT_FALSE(Shown(menu->upgradeBtn)) << "no coins and no video: no button";

  // Later a video is ready: the button offers it, and the watched video pays two levels.
  video->ready = true;
  // The button's offer is worked out when the player data is read, so the test reads it again
  // after the video becomes ready.
  menu->GetPlayerData();
  ASSERT_TRUE(Shown(menu->upgradeBtn));
  EXPECT_TRUE(UpgradeVariant(1)->activeSelf());
  EXPECT_FALSE(UpgradeVariant(2)->activeSelf());
  ClickOn("UpgradeBtn");
  Seconds(1.5f);  // the video comes 1.5 s after the press
  EXPECT_EQ(video->shows, 1);
  EXPECT_FALSE(Shown(menu->upgradeBtn));
  // Finish(true) is a video watched to its end and pays the reward; Finish(false) is one closed
  // early.
  ASSERT_TRUE(video->Finish(true));
  EXPECT_EQ(store().GetInt(Constants::playerLevel), 14);
  Seconds(1.1f);
  EXPECT_EQ(menu->playerLevelTxt->text, "14");
}

TEST_F(MenuTest, VideoOptionsGrantTimeAndThePowerUp) {
  Returning();
  store().SetInt("IOTime", 20);
  OpenMenu();
  menu->IncreaseIOTimeBtn();
  EXPECT_EQ(video->shows, 0) << "no video ready: nothing";
  video->ready = true;
  menu->PlayBtn();
  Frames(2);
  // The timer shows 90 plus the stored bonus: 20 gives 110, and each watched video adds 10 more.
  // The sword timer follows the same sum from its own key.
  EXPECT_EQ(menu->ioTimerText->text, "110");
  menu->IncreaseIOTimeBtn();
  Seconds(1.5f);
  ASSERT_TRUE(video->Finish(true));
  EXPECT_EQ(store().GetInt("IOTime"), 30);
  EXPECT_EQ(menu->ioTimerText->text, "120");
  menu->IncreaseSwordTimeBtn();
  Seconds(1.5f);
  ASSERT_TRUE(video->Finish(true));
  EXPECT_EQ(store().GetInt("SwordTime"), 10);
  EXPECT_EQ(menu->swordTimerText->text, "100");
  menu->IncreaseSwordTimeBtn();
  Seconds(1.5f);
  ASSERT_TRUE(video->Finish(false));
  EXPECT_EQ(store().GetInt("SwordTime"), 10) << "closed early: no reward";

  menu->IOPower3XBtn();
  Seconds(1.5f);
  ASSERT_TRUE(video->Finish(true));
  EXPECT_EQ(store().GetInt("3xPowerUp"), 1);
  // The reward does more than set the power-up: it also picks the IO mode and goes straight on to
  // its level scene.
  EXPECT_EQ(MenuManager::modeSelected, Modes::IO);
  EXPECT_TRUE(FramesUntilScene(Constants::ioLevelsScene, 100)) << e->activeSceneName();
}

TEST_F(MenuTest, TheModeHintShowsOnceWithTheTapButtonInFrontOfIt) {
  Returning();
  OpenMenu();
  ClickOn("PlayBtn");
  Frames(1);
  engine::GameObject* hint = e->Find("ModeSelectionTut");
  ASSERT_NE(hint, nullptr);
  engine::GameObject* tap = e->Find("TapModeParent");
  ASSERT_NE(tap, nullptr);
  // The tap button is moved under the hint while the hint shows, so its place in the scene tree
  // differs from the one it was built in.
  EXPECT_EQ(tap->transform().parent(), &hint->transform());
  EXPECT_EQ(tap->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(store().GetInt("ModeSelectionTut"), 1);
  Seconds(1.2f);
  ClickOn("IO arena");  // the hint takes no pointer
  EXPECT_TRUE(FramesUntilScene(Constants::ioLevelsScene, 100)) << e->activeSceneName();
  e->LoadScene(Constants::menuScene);
  Frames(3);
  MenuManager::instance->PlayBtn();
  Frames(1);
  // The stored key, not the state of the scene, holds the hint back: the scene was loaded afresh.
  EXPECT_EQ(e->Find("ModeSelectionTut"), nullptr) << "once only";
}

TEST_F(MenuTest, TheNameTakesTwelveCharactersAndShowsOnceConfirmed) {
  Returning();
  OpenMenu();
  auto* names = e->FindObjectOfType<NamePanel>(true);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->nameText->text, "Name your fish");
  ClickOn("NameBtn");
  ASSERT_NE(e->Find("NamePanel"), nullptr);
  // Fourteen characters with the space, so the last two are dropped and the first twelve stay.
  e->input().AddTypedText("Captain Finley");
  Frames(1);
  auto* field = e->FindObjectOfType<engine::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "Captain Finl") << "a 13th character cannot be typed";
  ClickOn("ConfirmName");
  EXPECT_EQ(store().GetString("Name"), "Captain Finl");
  EXPECT_EQ(e->Find("NamePanel"), nullptr);
  EXPECT_EQ(names->nameText->text, "Captain Finl");
}

// The store pages show only while there is a network, looked at again each second, and the
// side column closes up over them.
TEST_F(MenuTest, StoreLinksNeedANetwork) {
  Returning();
  OpenMenu();
  Seconds(1.6f);
  ClickOn("Close");  // the daily panel
  // The lookup is not checked for null, so it may be used just for buttons that are on screen.
  // That is why QuitBtn, which may be absent, is looked for first.
  auto placeOf = [&](const char* name) {
    return e->Find(name)->GetComponent<engine::RectTransform>()->anchoredPosition.y;
  };
  EXPECT_EQ(e->Find("RateUsBtn"), nullptr);
  EXPECT_EQ(e->Find("MoreGamesBtn"), nullptr);
  // The settings button is the fixed point of the column, with slots 52 apart below it. Hidden
  // links give up their slots: QuitBtn sits at 52 without them and at 156 below both.
  const float settings = placeOf("SettingsBtn");
  if (e->Find("QuitBtn")) EXPECT_FLOAT_EQ(placeOf("QuitBtn"), settings - 52) << "closed up";

  network().reachable = true;
  // Just over the one-second interval at which the network is looked at again.
  Seconds(1.1f);
  ASSERT_NE(e->Find("RateUsBtn"), nullptr);
  EXPECT_FLOAT_EQ(placeOf("RateUsBtn"), settings - 52);
  EXPECT_FLOAT_EQ(placeOf("MoreGamesBtn"), settings - 104);
  if (e->Find("QuitBtn")) EXPECT_FLOAT_EQ(placeOf("QuitBtn"), settings - 156);
  ClickOn("RateUsBtn");
  ClickOn("MoreGamesBtn");
  ASSERT_EQ(urls().opened.size(), 2u);
  EXPECT_EQ(urls().opened[0], menu->rateUsUrl);
  EXPECT_EQ(urls().opened[1], menu->moreGamesUrl);
  EXPECT_NE(menu->rateUsUrl, menu->moreGamesUrl);

  network().reachable = false;
  Seconds(1.1f);
  EXPECT_EQ(e->Find("RateUsBtn"), nullptr) << "gone with the network";
}

TEST_F(MenuTest, TheOpeningSetsTheDifficultyTheModeAndAsksForAReview) {
  Returning();
  store().SetInt("GamesWon", 3);
  store().SetInt("GamesLost", 2);
  store().SetInt("gameLevel", 4);
  store().SetInt("LevelsPlayed", 1);
  // These are static and outlive a menu, so they start on values the opening has to replace; left
  // alone, they would show that it set nothing.
  MenuManager::difficulltyLevel = DifficulltyLevel::VeryHard;
  MenuManager::modeSelected = Modes::Sword;
  OpenMenu();
  InAppReviewManager* review = InAppReviewManager::instance.get();
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(MenuManager::difficulltyLevel, DifficulltyLevel::Medium);
  EXPECT_EQ(MenuManager::modeSelected, Modes::IO);
  EXPECT_EQ(review->requests, 1);
  EXPECT_EQ(review->shows, 0);
  // The request is made on opening and the show follows later, so the counts are checked on both
  // sides of the 6 s wait.
  Seconds(6.1f);
  EXPECT_EQ(review->shows, 1) << "shown 6 s after the request";
}

}  // namespace
}  // namespace deepfin
