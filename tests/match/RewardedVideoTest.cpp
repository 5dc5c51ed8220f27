// A watched video grants the reward that was pending when it started; a video closed early or
// one that is not ready grants nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "match/CompletePanel.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

// The manager plays a fake video here, so each test decides whether it ends watched or closed
// early.
class RewardedVideoGrant : public testing::EngineFixture {
 protected:
  void SetUp() override {
    // The base class comes first: it provides the engine that the next line uses.
    EngineFixture::SetUp();
    ads = e->CreateObject("Ads")->AddComponent<AdsManager>();
    AdsManager::instance = ads;
    fake = std::make_shared<engine::FakeRewardedVideo>();
    ads->video = fake;
  }
  int FishOwned() { return store().GetInt("Fish14"); }

  AdsManager* ads = nullptr;
  std::shared_ptr<engine::FakeRewardedVideo> fake;
};

TEST_F(RewardedVideoGrant, OnlyAVideoWatchedToTheEndGrantsItsReward) {
  ASSERT_TRUE(ads->IsRewardedAvailable());
  AdsManager::rewardType = RewardType::FishReward;
  ads->ShowRewarded();
  // The pending reward is a static that changes while the video is on. The grant must follow the
  // value held when ShowRewarded was called, or the fish would be lost in the second round.
  AdsManager::rewardType = RewardType::MultiplyReward;  // asked meanwhile: not this video's
  Seconds(1.5f);
  ASSERT_TRUE(fake->Finish(false));
  EXPECT_EQ(FishOwned(), 0) << "closed early";

  ASSERT_TRUE(ads->IsRewardedAvailable());
  AdsManager::rewardType = RewardType::FishReward;
  ads->ShowRewarded();
  AdsManager::rewardType = RewardType::MultiplyReward;
  Seconds(1.5f);
  ASSERT_TRUE(fake->Finish(true));
  EXPECT_EQ(FishOwned(), 1);
  EXPECT_FALSE(fake->Finish(true)) << "each video reports once";

  fake->canShow = false;
  // Takes the fish away again, so a wrong grant in this round would be seen.
  store().SetInt("Fish14", 0);
  EXPECT_FALSE(ads->IsRewardedAvailable());
  AdsManager::rewardType = RewardType::FishReward;
  ads->ShowRewarded();
  Seconds(4);
  // The two shows are those of the earlier rounds; 4 s is well past the 1.5 s that were enough for
  // them.
  EXPECT_EQ(fake->shows, 2) << "no video ready: nothing is played";
  EXPECT_EQ(FishOwned(), 0);
}

}  // namespace
}  // namespace deepfin
