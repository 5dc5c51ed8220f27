// The prize wheel in the menu as the game builds it: where the disc lands, the free spin by the
// device's calendar, the video spin, the spin's motion in game time, and the claim, which pays
// once and survives a closed panel or a reloaded menu until it is made.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "arena/PlayerController.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/DuplicateCoins.h"
#include "menu/MenuManager.h"
#include "menu/Spin_Slot.h"
#include "menu/SpinningWheel.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/DateText.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

using namespace std::chrono;
using engine::DateTime;

using testing::At;

class WheelTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    video = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
    video->ready = false;
    // A returning player, so no first-run hints, whose daily panel has opened today.
    store().SetInt("PlayBtnTut", 1);
    store().SetString("DailyRewardPanelShownDate", "2027-03-16 01:00:00");
    // The device's local clock runs two hours ahead of UTC.
    deviceClock().offset = hours{2};
    SetLocalNow(At(2027, 3, 16, 1, 30));
  }
  engine::FakeDeviceClock& deviceClock() {
    return static_cast<engine::FakeDeviceClock&>(*e->platform().clock);
  }
  void SetLocalNow(DateTime local) { deviceClock().now = local - deviceClock().offset; }

  void OpenMenu() {
    ASSERT_NE(testing::StartOnTheMenu(*e), nullptr);
    wheel = MenuManager::instance->spinWheel.get();
    ASSERT_NE(wheel, nullptr);
  }
  void ReloadMenu() {
    e->LoadScene(Constants::menuScene);
    Frames(3);
    ASSERT_NE(MenuManager::instance.get(), nullptr);
    wheel = MenuManager::instance->spinWheel.get();
    ASSERT_NE(wheel, nullptr);
  }
  void OpenWheel() {
    ClickOn("WheelBtn");
    ASSERT_TRUE(PanelOpen());
  }
  bool PanelOpen() const { return wheel->gameObject().activeInHierarchy(); }
  static bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
  }
  // Runs frames until the spin has landed; false if it has not after `limit` seconds.
  bool Land(float limit = 5) {
    for (int i = 0; i < static_cast<int>(limit / kFrame) && wheel->isSpinning; ++i) Frames(1);
    return !wheel->isSpinning;
  }
  int IndexOf(const Spin_Slot* slot) const {
    for (int i = 0; i < wheel->SlotCount(); ++i)
      if (wheel->slots[i].get() == slot) return i;
    return -1;
  }
  // What the profile holds of the kind a reward pays: coins, gems, or the item's ownership.
  int Holding(const PassReward& r) {
    switch (r.rewardType) {
      case PassRewardType::Coins:
        return store().GetInt(Constants::coinsPref);
      case PassRewardType::Gems:
        return store().GetInt(Constants::gemsPref);
      case PassRewardType::Fish:
        return store().GetInt(Constants::currentFishPref + std::to_string(r.index));
      case PassRewardType::Crown:
        return store().GetInt(Constants::currentCrownPref + std::to_string(r.index));
      case PassRewardType::Sword:
        return store().GetInt(Constants::currentSwordPref + std::to_string(r.index));
    }
    return 0;
  }
  static int Paid(const PassReward& r) {
    const bool item = r.rewardType != PassRewardType::Coins && r.rewardType != PassRewardType::Gems;
    return item ? 1 : r.rewardAmount;
  }
  static int CountLogged(const std::string& part) {
    int n = 0;
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  std::shared_ptr<engine::FakeRewardedVideo> video;
  SpinningWheel* wheel = nullptr;
};

TEST_F(WheelTest, TheAngleUnderThePointerPicksTheSlot) {
  struct Case {
    float angle;
    int slot;
  };
  // Eight slots of 45 degrees; slot i owns [45 i - 22.5, 45 i + 22.5), a border going up.
  const Case cases[] = {
      {0, 0},      {22.4f, 0}, {22.5f, 1}, {200, 4}, {337.5f, 0}, {359.9f, 0},
      {337.4f, 7}, {-30, 7},   {765, 1},   {315, 7}, {NAN, 0},
  };
  OpenMenu();
  OpenWheel();
  ASSERT_EQ(wheel->SlotCount(), 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    wheel->DetermineResult(c.angle);
    EXPECT_EQ(IndexOf(wheel->currentRewardSlot.get()), c.slot);
    EXPECT_EQ(store().GetInt("WheelRewardWaiting"), c.slot);
    EXPECT_TRUE(Shown(wheel->claimBtn));
    EXPECT_TRUE(Shown(wheel->closeBtn));
    EXPECT_FALSE(Shown(wheel->spinBtns));
  }
}

// The free spin follows the calendar of the device's local clock (two hours ahead of UTC here:
// it is 01:30 on 16 March locally, still 15 March in UTC).
TEST_F(WheelTest, TheFreeSpinIsThereOncePerLocalCalendarDay) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: missing
    bool free;
  };
  const Case cases[] = {
      {"yesterday, late", "2027-03-15 23:59:59", true},
      {"yesterday by the local clock, today in UTC", "2027-03-15 22:00:00", true},
      {"earlier today", "2027-03-16 00:00:00", false},
      {"a minute ago", "2027-03-16 01:29:00", false},
      {"the same day of last month", "2027-02-16 01:00:00", true},
      {"the same day of last year", "2026-03-16 01:00:00", true},
      {"never spun", nullptr, true},
      {"unreadable", "sometime", true},
  };
  OpenMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored)
      store().SetString("LastWheelSpinDate", c.stored);
    else
      store().DeleteKey("LastWheelSpinDate");
    wheel->gameObject().SetActive(true);
    EXPECT_EQ(wheel->spinBtnFree->interactable, c.free);
    wheel->gameObject().SetActive(false);
  }
}

// A first-day player finds the free spin waiting whatever the zone and the hour: the first
// spin's date is seeded on the same local calendar the wheel reads.
TEST_F(WheelTest, TheFirstDayHasAFreeSpinInEveryTimeZone) {
  OpenMenu();
  for (const int offsetHours : {-12, -10, -5, 0, 1, 9, 13, 14}) {
    for (const DateTime utc : {At(2027, 1, 4, 0, 30), At(2027, 1, 4, 7), At(2027, 1, 4, 23, 30)}) {
      SCOPED_TRACE("UTC" + std::to_string(offsetHours) + " at " + DateText::Format(utc));
      store().DeleteKey("LastWheelSpinDate");
      deviceClock().offset = hours{offsetHours};
      deviceClock().now = utc;
      testing::AnnounceServerTime(utc);
      wheel->gameObject().SetActive(true);
      EXPECT_TRUE(wheel->spinBtnFree->interactable);
      wheel->gameObject().SetActive(false);
    }
  }
}

TEST_F(WheelTest, AFreeSpinTurnsTheDiscLandsAndPaysOnceWhenClaimed) {
  OpenMenu();
  OpenWheel();
  ASSERT_TRUE(wheel->spinBtnFree->interactable);
  const float before = wheel->DiscAngle();
  ClickOn("SpinBtnFree");
  EXPECT_EQ(store().GetString("LastWheelSpinDate"), "2027-03-16 01:30:00");
  EXPECT_TRUE(wheel->isSpinning);
  EXPECT_FALSE(Shown(wheel->spinBtns));
  EXPECT_FALSE(Shown(wheel->closeBtn));
  EXPECT_GE(wheel->currentSpinSpeed, 300);
  EXPECT_LE(wheel->currentSpinSpeed, 500);
  EXPECT_NE(wheel->DiscAngle(), before);
  PressKey(engine::Key::Escape);
  EXPECT_TRUE(PanelOpen()) << "no closing while the disc turns";

  ASSERT_TRUE(Land());
  Spin_Slot* won = wheel->currentRewardSlot.get();
  ASSERT_NE(won, nullptr);
  const float segment = 360.0f / static_cast<float>(wheel->SlotCount());
  const float off = std::remainder(wheel->DiscAngle() - segment * IndexOf(won), 360.0f);
  EXPECT_LE(std::fabs(off), segment / 2) << "the slot under the pointer";
  EXPECT_TRUE(Shown(wheel->claimBtn));
  EXPECT_TRUE(Shown(wheel->closeBtn));
  EXPECT_TRUE(wheel->spinBtnFree->interactable) << "checked again only after the claim";

  const PassReward reward = won->reward;
  const int held = Holding(reward);
  ClickOn("ClaimBtn");
  EXPECT_EQ(Holding(reward), held + Paid(reward));
  EXPECT_EQ(CountLogged("Reward Claimed "), 1);
  EXPECT_FALSE(store().HasKey("WheelRewardWaiting"));
  EXPECT_FALSE(store().Dirty()) << "the payment and the claim were committed in their frame";
  EXPECT_EQ(wheel->currentRewardSlot.get(), nullptr);
  EXPECT_FALSE(Shown(wheel->claimBtn));
  EXPECT_TRUE(Shown(wheel->spinBtns));
  EXPECT_FALSE(wheel->spinBtnFree->interactable) << "today's free spin is spent";

  // A second claim, a reloaded menu: nothing more is paid, and the free spin stays spent.
  wheel->Claim();
  wheel->SpinWheel(true);
  EXPECT_FALSE(wheel->isSpinning);
  ReloadMenu();
  OpenWheel();
  EXPECT_FALSE(Shown(wheel->claimBtn));
  EXPECT_FALSE(wheel->spinBtnFree->interactable);
  EXPECT_EQ(Holding(reward), held + Paid(reward));
  EXPECT_EQ(CountLogged("Reward Claimed "), 1);

  // The next calendar day brings it back.
  SetLocalNow(At(2027, 3, 17, 0, 0, 1));
  ClickOn("Close");
  OpenWheel();
  EXPECT_TRUE(wheel->spinBtnFree->interactable);
}

// The wheel's last slot is crown 7 and its fourth sword 7, both rare.
TEST_F(WheelTest, AnOwnedPrizePaysTheDuplicateCoinsOnceAndANewOneIsWornFromItsCard) {
  store().SetInt("Crown7", 1);
  store().SetInt("coins", 30);
  store().SetInt("WheelRewardWaiting", 7);
  OpenMenu();
  OpenWheel();
  ASSERT_EQ(IndexOf(wheel->currentRewardSlot.get()), 7);
  ASSERT_EQ(wheel->currentRewardSlot->reward.rewardType, PassRewardType::Crown);
  const int pay = DuplicateCoins::For(PassRewardType::Crown, BuyType::Gems);
  EXPECT_EQ(e->Find("WheelInfo")->GetComponent<engine::Text>()->text,
            "Yours already: +" + std::to_string(pay) + " coins");
  ClickOn("ClaimBtn");
  EXPECT_EQ(store().GetInt("coins"), 30 + pay);
  EXPECT_EQ(store().GetInt("Crown7"), 1);
  EXPECT_EQ(testing::RevealShown(), "A crown again! | Sun crown | Rare | Already yours: +" +
                                        std::to_string(pay) + " coins | Wear OK");
  ClickOn("RevealOk");
  wheel->Claim();
  EXPECT_EQ(store().GetInt("coins"), 30 + pay) << "paid once";
  EXPECT_EQ(testing::RevealShown(), "");

  // A new sword: its card is played by keys, the frame on Wear first.
  wheel->DetermineResult(3 * 45.0f);
  ASSERT_EQ(wheel->currentRewardSlot->reward.rewardType, PassRewardType::Sword);
  ClickOn("ClaimBtn");
  EXPECT_EQ(store().GetInt("Sword7"), 1);
  EXPECT_EQ(store().GetInt("coins"), 30 + pay);
  EXPECT_EQ(testing::RevealShown(),
            "A new sword! | Emerald sword | Rare | Yours to wear | Wear OK");
  auto framed = [this] {
    engine::Button* b = e->ui().focused();
    return b ? b->gameObject().name() : std::string();
  };
  PressKey(engine::Key::Down);
  EXPECT_EQ(framed(), "RevealWear");
  PressKey(engine::Key::Right);
  EXPECT_EQ(framed(), "RevealOk");
  PressKey(engine::Key::Left);
  EXPECT_EQ(framed(), "RevealWear");
  PressKey(engine::Key::Return);
  EXPECT_EQ(testing::RevealShown(), "");
  EXPECT_EQ(store().GetInt("Sword"), 7);
  const Sword* worn = MenuManager::instance->playerController->WornSword();
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->gameObject().sourceTemplate(), DatabaseManager::Instance()->GetSword(7))
      << "the menu's fish wears it at once";
  EXPECT_TRUE(PanelOpen());
}

TEST_F(WheelTest, AnUnclaimedResultWaitsThroughAClosedPanelAndAReloadedMenu) {
  OpenMenu();
  OpenWheel();
  ClickOn("SpinBtnFree");
  ASSERT_TRUE(Land());
  const int slot = IndexOf(wheel->currentRewardSlot.get());
  ASSERT_GE(slot, 0);

  ClickOn("Close");
  EXPECT_FALSE(PanelOpen());
  OpenWheel();
  EXPECT_EQ(IndexOf(wheel->currentRewardSlot.get()), slot);
  EXPECT_TRUE(Shown(wheel->claimBtn));
  EXPECT_FALSE(Shown(wheel->spinBtns));
  PressKey(engine::Key::Escape);
  EXPECT_FALSE(PanelOpen()) << "Escape closes it as the button does";

  ReloadMenu();
  OpenWheel();
  EXPECT_EQ(IndexOf(wheel->currentRewardSlot.get()), slot);
  EXPECT_TRUE(Shown(wheel->claimBtn));
  const float segment = 360.0f / static_cast<float>(wheel->SlotCount());
  EXPECT_NEAR(std::remainder(wheel->DiscAngle() - segment * slot, 360.0f), 0, 0.01f)
      << "the disc shows the waiting slot under the pointer";
  const PassReward reward = wheel->slots[slot]->reward;
  const int held = Holding(reward);
  ClickOn("ClaimBtn");
  EXPECT_EQ(Holding(reward), held + Paid(reward));
}

TEST_F(WheelTest, TheSpinRunsInGameTimeAndSlowsToAStop) {
  OpenMenu();
  OpenWheel();
  // A start speed of exactly 300 degrees per second over 3 s turns the disc about 450 degrees.
  wheel->maxSpinSpeed = 300;
  wheel->StartSpin();
  EXPECT_FLOAT_EQ(wheel->currentSpinSpeed, 300);

  // Paused: the disc stands still and the spin does not end.
  e->time().timeScale = 0;
  float last = wheel->DiscAngle();
  Frames(250);
  EXPECT_TRUE(wheel->isSpinning);
  EXPECT_EQ(wheel->DiscAngle(), last);

  e->time().timeScale = 1;
  float turned = 0, firstStep = -1, lastStep = 0;
  for (int i = 0; i < 300 && wheel->isSpinning; ++i) {
    Frames(1);
    const float step = std::remainder(wheel->DiscAngle() - last, 360.0f);
    if (firstStep < 0) firstStep = step;
    if (step > 0) lastStep = step;
    turned += step;
    last = wheel->DiscAngle();
  }
  ASSERT_FALSE(wheel->isSpinning);
  // The first frame ran as the spin started; 450 less what a frame's steps leave off.
  EXPECT_NEAR(turned + 300 * kFrame, 450, 10);
  EXPECT_GT(firstStep, lastStep * 20) << "the speed falls to zero";
  EXPECT_NE(wheel->currentRewardSlot.get(), nullptr);
}

TEST_F(WheelTest, AVideoSpinNeedsAWatchedVideoAndLeavesTheFreeSpinAlone) {
  store().SetString("LastWheelSpinDate", "2027-03-16 00:10:00");
  OpenMenu();
  OpenWheel();
  ASSERT_FALSE(wheel->spinBtnFree->interactable);
  ClickOn("SpinBtnFree");
  EXPECT_FALSE(wheel->isSpinning) << "today's free spin was taken";

  ClickOn("SpinBtnVideo");
  EXPECT_EQ(video->shows, 0) << "no video ready: nothing";
  EXPECT_FALSE(wheel->isSpinning);

  video->ready = true;
  ClickOn("SpinBtnVideo");
  Seconds(1.5f);  // the video comes 1.5 s after the press
  ASSERT_EQ(video->shows, 1);
  EXPECT_EQ(AdsManager::rewardType, RewardType::SpinWheel);
  EXPECT_FALSE(wheel->isSpinning) << "the spin waits for the video's reward";
  ASSERT_TRUE(video->Finish(false));
  EXPECT_FALSE(wheel->isSpinning) << "closed early: no spin";

  ClickOn("SpinBtnVideo");
  Seconds(1.5f);
  ASSERT_TRUE(video->Finish(true));
  EXPECT_TRUE(wheel->isSpinning);
  EXPECT_EQ(store().GetString("LastWheelSpinDate"), "2027-03-16 00:10:00");

  // A second reward during the spin is lost: the spin goes on as it was.
  Frames(10);
  const float speed = wheel->currentSpinSpeed, elapsed = wheel->elapsedTime;
  wheel->StartSpin();
  EXPECT_EQ(wheel->currentSpinSpeed, speed);
  EXPECT_EQ(wheel->elapsedTime, elapsed);
  ASSERT_TRUE(Land());
  EXPECT_NE(wheel->currentRewardSlot.get(), nullptr);
}

// The video's grant may find the panel closed, or a result still waiting: the panel opens to
// show the spin, and the waiting result is paid rather than spun away.
TEST_F(WheelTest, AGrantOpensAClosedPanelAndPaysAWaitingResultFirst) {
  OpenMenu();
  OpenWheel();
  wheel->DetermineResult(200);
  ClickOn("Close");
  ASSERT_FALSE(PanelOpen());
  const PassReward waiting = wheel->slots[4]->reward;
  const int held = Holding(waiting);

  AdsManager::rewardType = RewardType::SpinWheel;
  AdsManager::instance->GetReward();
  EXPECT_TRUE(PanelOpen());
  EXPECT_TRUE(wheel->isSpinning);
  EXPECT_EQ(Holding(waiting), held + Paid(waiting));
  EXPECT_EQ(CountLogged("Reward Claimed "), 1);
  ASSERT_TRUE(Land());
  EXPECT_NE(wheel->currentRewardSlot.get(), nullptr);
}

TEST_F(WheelTest, ASpinCutOffBeforeItLandedRunsAgainAtTheNextOpening) {
  OpenMenu();
  OpenWheel();
  ClickOn("SpinBtnFree");
  Frames(20);
  ASSERT_TRUE(wheel->isSpinning);
  ReloadMenu();  // the menu left mid-spin, as a killed game would
  EXPECT_FALSE(wheel->isSpinning);
  OpenWheel();
  EXPECT_TRUE(wheel->isSpinning) << "the spin that was owed";
  ASSERT_TRUE(Land());
  EXPECT_NE(wheel->currentRewardSlot.get(), nullptr);
  EXPECT_FALSE(wheel->spinBtnFree->interactable) << "still today's free spin, not another";
}

TEST_F(WheelTest, AWaitingRewardThatIsNoSlotIsDroppedWithAWarning) {
  store().SetInt("WheelRewardWaiting", 42);
  OpenMenu();
  OpenWheel();
  EXPECT_EQ(wheel->currentRewardSlot.get(), nullptr);
  EXPECT_TRUE(Shown(wheel->spinBtns));
  EXPECT_FALSE(Shown(wheel->claimBtn));
  EXPECT_FALSE(store().HasKey("WheelRewardWaiting"));
  EXPECT_EQ(CountLogged("not a slot"), 1);
}

}  // namespace
}  // namespace deepfin
