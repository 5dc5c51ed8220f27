// Two engines alive at once (a test beside a game, an app started again before the last one is
// gone): each gets its own profile manager, clock and catalogue, and a grant lands in the
// profile of the engine it is paid in.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/GlobalManager.h"
#include "profile/TimeManager.h"
#include "scenes/Catalogue.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

void SetUpGame(engine::Engine& e) {
  ASSERT_EQ(RegisterCatalogue(e), "");
  RegisterProfileTemplates(e);
}

TEST(ManagersPerEngine, EachEngineGetsItsOwnManagersAndItsOwnGrants) {
  engine::Engine a;
  SetUpGame(a);
  // a is current: its managers are made first, as a game's would be.
  GlobalManager* aProfile = GlobalManager::Instance();
  TimeManager* aClock = TimeManager::Instance();
  DatabaseManager* aCatalogue = DatabaseManager::Instance();
  ASSERT_TRUE(aProfile && aClock && aCatalogue);
  MenuManager::modeSelected = Modes::Sword;

  engine::Engine b;  // current from now on
  SetUpGame(b);
  GlobalManager* bProfile = GlobalManager::Instance();
  TimeManager* bClock = TimeManager::Instance();
  DatabaseManager* bCatalogue = DatabaseManager::Instance();
  ASSERT_TRUE(bProfile && bClock && bCatalogue);
  EXPECT_EQ(&bProfile->engine(), &b);
  EXPECT_EQ(&bClock->engine(), &b);
  EXPECT_EQ(&bCatalogue->engine(), &b);
  EXPECT_EQ(GlobalManager::Instance(a), aProfile);
  EXPECT_EQ(TimeManager::Instance(a), aClock);
  EXPECT_EQ(DatabaseManager::Instance(a), aCatalogue);
  EXPECT_EQ(MenuManager::modeSelected, Modes::IO) << "b starts with its own choices";
  EXPECT_EQ(MenuManager::modeSelected.Of(a), Modes::Sword);

  // A video's coins paid in b go to b's profile only.
  const int aCoins = a.store().GetInt(Constants::coinsPref);
  auto* ads = b.CreateObject("Ads")->AddComponent<AdsManager>();
  AdsManager::rewardType = RewardType::OneThousandCoins;
  ads->GetReward();
  EXPECT_EQ(b.store().GetInt(Constants::coinsPref), 1000);
  EXPECT_EQ(a.store().GetInt(Constants::coinsPref), aCoins);

  // Stepped, a is the engine that asks.
  a.Step(0.02f);
  EXPECT_EQ(GlobalManager::Instance(), aProfile);
  EXPECT_EQ(MenuManager::modeSelected, Modes::Sword);
}

}  // namespace
}  // namespace deepfin
