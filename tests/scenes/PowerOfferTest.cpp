// The IO arena's power-up offer: a video for a starting level ten times higher, offered until
// the fish first swims, taken at once when the video was watched, and not offered elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/store/ProfileStore.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

constexpr const char* kPowerUp = "3xPowerUp";

class PowerOffer : public testing::EngineFixture {
 protected:
  void Launch(Modes mode) {
    store().SetInt(Constants::playerLevel, 20);
    LaunchSettings s;
    s.mode = mode;
    ASSERT_EQ(StartGame(*e, s), "");
    ASSERT_TRUE(FramesUntilScene(SceneOfMode(mode))) << e->activeSceneName();
    Seconds(1);
    ASSERT_NE(AdsManager::instance.get(), nullptr);
    fake = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
    ASSERT_NE(GameManager::playerStats.get(), nullptr);
  }
  bool OfferShown() {
    UiManager* ui = UiManager::instance.get();
    return ui && ui->PowerPopUp3x && ui->PowerPopUp3x->activeInHierarchy();
  }
  float PlayerLevel() { return GameManager::playerStats->Level(); }

  std::shared_ptr<engine::FakeRewardedVideo> fake = std::make_shared<engine::FakeRewardedVideo>();
};

TEST_F(PowerOffer, AWatchedVideoMakesTheFishTenTimesHigherAtOnceAndTheOfferGoes) {
  Launch(Modes::IO);
  ASSERT_TRUE(OfferShown());
  EXPECT_EQ(PlayerLevel(), 20);

  ClickOn("PowerBtn");
  Seconds(1.5f);  // the video comes 1.5 s after the press
  ASSERT_EQ(fake->shows, 1);
  ASSERT_TRUE(fake->Finish(false));
  Frames(1);
  EXPECT_TRUE(OfferShown()) << "closed early: still offered";
  EXPECT_EQ(PlayerLevel(), 20);
  EXPECT_EQ(store().GetInt(kPowerUp), 0);

  ClickOn("PowerBtn");
  Seconds(1.5f);
  ASSERT_TRUE(fake->Finish(true));
  Frames(1);
  EXPECT_FALSE(OfferShown());
  EXPECT_EQ(PlayerLevel(), 200);
  EXPECT_EQ(store().GetInt(kPowerUp), 0) << "taken in this match, not left for the next";
}

TEST_F(PowerOffer, TheFirstStrokeEndsTheOfferAndAPoweredUpStartOffersNothing) {
  Launch(Modes::IO);
  ASSERT_TRUE(OfferShown());
  PressKey(engine::Key::Right);
  EXPECT_FALSE(OfferShown());

  // The menu's power-up video sets the flag before the match opens.
  store().SetInt(kPowerUp, 1);
  UiManager::instance->Restart();
  Seconds(1);
  EXPECT_EQ(PlayerLevel(), 200);
  EXPECT_EQ(store().GetInt(kPowerUp), 0);
  EXPECT_FALSE(OfferShown());
}

// Elsewhere there is no offer, and a power-up granted anyway waits for the next start.
TEST_F(PowerOffer, OutsideTheIOArenaAGrantOnlyStoresTheFlagForTheNextStart) {
  for (Modes mode : {Modes::UnlimitedIO, Modes::Sword}) {
    SCOPED_TRACE(ModeName(mode));
    TearDown();
    SetUp();
    fake = std::make_shared<engine::FakeRewardedVideo>();
    Launch(mode);
    EXPECT_FALSE(OfferShown());
    ASSERT_TRUE(AdsManager::instance->IsRewardedAvailable());
    AdsManager::rewardType = RewardType::IOPower3X;
    AdsManager::instance->ShowRewarded();
    Seconds(1.5f);
    ASSERT_TRUE(fake->Finish(true));
    Frames(1);
    EXPECT_EQ(store().GetInt(kPowerUp), 1);
    EXPECT_EQ(PlayerLevel(), 20);
    UiManager::instance->Restart();
    Seconds(1);
    EXPECT_EQ(PlayerLevel(), 200);
    EXPECT_EQ(store().GetInt(kPowerUp), 0);
  }
}

}  // namespace
}  // namespace deepfin
