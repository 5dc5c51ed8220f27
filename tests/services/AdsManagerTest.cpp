// The grants of a watched video: the service's own part (the profile writes), then the part a
// scene registered, each failure logged and survived.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class Grants : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterProfileTemplates(*e);
    ads = e->CreateObject("Services")->AddComponent<AdsManager>();
    AdsManager::instance = ads;
    video = std::make_shared<engine::FakeRewardedVideo>();
    ads->video = video;
  }
  // Watches a video for `reward` to the end.
  void Watch(RewardType reward) {
    AdsManager::rewardType = reward;
    ads->ShowRewarded();
    ASSERT_TRUE(video->Finish(true));
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  AdsManager* ads = nullptr;
  std::shared_ptr<engine::FakeRewardedVideo> video;
};

TEST_F(Grants, TheServiceWritesTheProfilesPartOfEachReward) {
  struct Case {
    RewardType reward;
    const char* key;
    int before, after;
  };
  const Case cases[] = {
      {RewardType::IOTime, "IOTime", 20, 30},
      {RewardType::SwordTime, "SwordTime", 0, 10},
      {RewardType::IOTime, "IOTime", 2147483640, 2147483647},  // saturates, never wraps
      {RewardType::IOPower3X, "3xPowerUp", 0, 1},
      {RewardType::OneThousandCoins, Constants::coinsPref, 5, 1005},
      {RewardType::TWoThousandFiveHundrerCoins, Constants::coinsPref, 0, 2500},
      {RewardType::FishReward, "Fish14", 0, 1},
      {RewardType::FishBuy, Constants::coinsPref, 7, 7},  // grants nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reward));
    store().SetInt(c.key, c.before);
    Watch(c.reward);
    EXPECT_EQ(store().GetInt(c.key), c.after);
  }
  AdsManager::rewardType = static_cast<RewardType>(13);
  ads->GetReward();  // an unknown reward grants nothing and breaks nothing
}

TEST_F(Grants, ASceneGrantRunsWhileItsOwnerLivesAndItsFailureIsLogged) {
  engine::GameObject* panel = e->CreateObject("Panel");
  int upgrades = 0;
  AdsManager::SetGrant(RewardType::upgrade, engine::LifetimeOf(panel), [&] { ++upgrades; });
  Watch(RewardType::upgrade);
  EXPECT_EQ(upgrades, 1);

  AdsManager::SetGrant(RewardType::IOTime, engine::LifetimeOf(panel),
                       [] { throw std::runtime_error("no timer text here"); });
  Watch(RewardType::IOTime);
  EXPECT_EQ(store().GetInt("IOTime"), 10) << "the profile's part still counts";
  EXPECT_TRUE(Logged("no timer text here"));

  e->DestroyImmediate(panel);
  Watch(RewardType::upgrade);
  EXPECT_EQ(upgrades, 1) << "the panel is gone: its part does not run";

  video->ready = true;
  AdsManager::rewardType = RewardType::upgrade;
  AdsManager::SetGrant(RewardType::upgrade, engine::LifetimeOf(ads), [&] { ++upgrades; });
  ads->ShowRewarded();
  ASSERT_TRUE(video->Finish(false));
  EXPECT_EQ(upgrades, 1) << "a video closed early grants nothing";
}

}  // namespace
}  // namespace deepfin
