// The menu's upgrade button says what a press does now: each change of the wallet, wherever it
// comes from, shows the offer and the price of that moment, and the press does exactly that.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/PassReward.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/StoredDate.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

using Offer = MenuManager::UpgradeOffer;

struct WalletCase {
  const char* name;
  int coins;        // before the change; the player is at level 10, so the price is 300
  bool videoReady;  // a video can be had
  void (*change)(engine::Engine&);
  Offer offer;        // shown after the change
  const char* price;  // the coins variant's price, when it shows
};

const WalletCase kCases[] = {
    {"ShopVideoCoins", 0, true,
     [](engine::Engine&) {
       AdsManager::rewardType = RewardType::TWoThousandFiveHundrerCoins;
       AdsManager::instance->GetReward();
     },
     Offer::Coins, "300"},
    {"ADrawSpendsItAll", 500, true,
     [](engine::Engine&) { GlobalManager::Instance()->SetCoins(-500); }, Offer::Video, nullptr},
    {"ADrawSpendsItAllWithNoVideo", 500, false,
     [](engine::Engine&) { GlobalManager::Instance()->SetCoins(-500); }, Offer::None, nullptr},
    {"APassRewardMakesUpTheDifference", 290, true,
     [](engine::Engine& e) {
       PassReward{PassRewardType::Coins, 10}.Claim(e);
     },
     Offer::Coins, "300"},
    {"TheResultsPay", 100, false, [](engine::Engine&) { GlobalManager::Instance()->SetCoins(250); },
     Offer::Coins, "300"},
    {"AnUpgradeRaisesThePrice", 1000, true,
     [](engine::Engine& e) {
       MenuManager::instance->UpgradePlayer();
       for (int i = 0; i < 100; ++i) e.Step(0.02f);  // its effects, then the button again
     },
     Offer::Coins, "360"},
};

class UpgradeButton : public testing::EngineFixture,
                      public ::testing::WithParamInterface<WalletCase> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    fake = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
    store().SetInt(Constants::playBtnTutPref, 1);
    store().SetInt(Constants::upgradeTutPref, 1);
    WriteStoredDate(store(), Constants::dailyPanelShownDatePref, e->platform().clock->LocalNow());
  }
  std::string Price() {
    engine::GameObject* coins = MenuManager::instance->upgradeBtn->children()[2].get();
    return coins->GetComponentInChildren<engine::Text>()->text;
  }
  int Coins() { return store().GetInt(Constants::coinsPref); }
  int Level() { return store().GetInt(Constants::playerLevel); }

  std::shared_ptr<engine::FakeRewardedVideo> fake;
};

TEST_P(UpgradeButton, AfterAWalletChangeTheLabelAndThePressAgree) {
  const WalletCase& c = GetParam();
  store().SetInt(Constants::coinsPref, c.coins);
  store().SetInt(Constants::playerLevel, 10);
  fake->ready = c.videoReady;
  MenuManager* menu = testing::StartOnTheMenu(*e);
  ASSERT_NE(menu, nullptr);
  c.change(*e);
  Frames(1);

  ASSERT_EQ(menu->upgradeShown(), c.offer);
  if (c.offer == Offer::None) {
    EXPECT_FALSE(menu->upgradeBtn->activeSelf());
    return;
  }
  const int coins = Coins(), level = Level();
  if (c.offer == Offer::Coins) {
    ASSERT_EQ(Price(), c.price);
    ClickOn("UpgradeBtn");
    EXPECT_EQ(Coins(), coins - std::stoi(c.price));
    EXPECT_EQ(Level(), level + 2);
    Seconds(2);
    EXPECT_EQ(fake->shows, 0) << "no video";
    return;
  }
  ClickOn("UpgradeBtn");
  Seconds(2);
  ASSERT_EQ(fake->shows, 1) << "the video it offered";
  ASSERT_TRUE(fake->Finish(true));
  Frames(1);
  EXPECT_EQ(Coins(), coins) << "and not a coin";
  EXPECT_EQ(Level(), level + 2);
}

INSTANTIATE_TEST_SUITE_P(WalletChanges, UpgradeButton, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A change that bypassed the wallet (the profile edited under the game) is caught at the press:
// the button is refreshed and nothing is paid.
TEST_F(UpgradeButton, APressOnAnOfferThatIsNoLongerSoPaysNothing) {
  store().SetInt(Constants::coinsPref, 0);
  store().SetInt(Constants::playerLevel, 10);
  MenuManager* menu = testing::StartOnTheMenu(*e);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->upgradeShown(), Offer::Video);
  store().SetInt(Constants::coinsPref, 1000);
  ClickOn("UpgradeBtn");
  Seconds(2);
  EXPECT_EQ(fake->shows, 0);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Level(), 10);
  EXPECT_EQ(menu->upgradeShown(), Offer::Coins);
  EXPECT_EQ(Price(), "300");
}

}  // namespace
}  // namespace deepfin
