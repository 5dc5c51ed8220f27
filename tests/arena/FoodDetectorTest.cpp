/*
 * Places fish and pickups within reach of each other, runs a frame so the physics step reports the
 * contacts, then checks what the meal changed: levels, the boost meter, the player's counters and
 * where the pickup went. Each test starts with Begin, which builds the match that the later
 * helpers and checks read. Fish get 0.2 s to settle before levels are set and the decisive contact
 * is arranged, so that the next frame holds just the event under test.
 */
#include "arena/FoodDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "arena/EnemyGenerator.h"
#include "arena/MeatPool.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "presentation/Moveable.h"
#include "scenes/MatchParts.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

// Pickups meet the food sensors through the physics world.
class FoodDetectorTest : public testing::EngineFixture {
 protected:
  // The mode is chosen before the match is built. Pooled reads the generator stored here, so it
  // needs a Begin first.
  void Begin(Modes mode = Modes::IO) {
    MenuManager::modeSelected = mode;
    testing::InstallCatalogue(*e);
    m = testing::MakeMatch(*e);
  }
  // Requires exactly one entry, so an item listed twice fails just like one that is missing.
  bool Pooled(engine::GameObject* item) {
    auto& pool = m.generator->disabledFood;
    return std::count_if(pool.begin(), pool.end(), [&](auto& r) { return r.get() == item; }) == 1;
  }
  // Points into the current engine: after TearDown and SetUp it is stale until Begin fills it
  // again.
  testing::Match m;
};

TEST_F(FoodDetectorTest, SensorEatsFoodGemsAndMeat) {
  struct Case {
    const char* tag;
    bool player;
    // Food is worth 2 units. At 1000 a unit is 1 % of the level, 10, giving 1020; at 499 it is a
    // flat 1, giving 501.
    float level, levelAfter;
    int food, gems;
    float boost;  // gained, of a maximum of 1
    bool pooled, destroyed;
  } cases[] = {
      {"Food", true, 499, 501, 1, 0, 0.1f, true, false},
      {"Food", true, 1000, 1020, 1, 0, 0.1f, true, false},  // 1 % of the level per unit
      {"Food", false, 10, 12, 0, 0, 0, true, false},
      {"Gem", true, 50, 50, 0, 1, 0, true, false},
      {"Meat", true, 50, 70, 0, 0, 0.05f, false, true},
      {"Meat", false, 50, 70, 0, 0, 0, false, true},
      {"Coin", true, 50, 50, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.player ? " by the player" : " by an enemy"));
    TearDown();
    SetUp();
    Begin();
    testing::Fish f = c.player ? testing::BarePlayer(*e) : testing::BareEnemy(*e);
    Seconds(0.2f);
    // Without refilling, the meal alone moves the meter. Starting from 0.5 also leaves room for
    // the largest gain, 0.1, below the maximum of 1.
    if (c.player) GameManager::playerController->boostReplenishSpeed = 0;
    m.boost->SetValue(0.5f);
    f.stats->SetLevel(c.level);
    engine::GameObject* item = testing::MakePickup(*e, c.tag);
    // Reads as null once the item is destroyed, so the raw pointer is used below only while this
    // still holds.
    engine::Ref<engine::GameObject> ref(item);
    Frames(1);

    EXPECT_FLOAT_EQ(f.stats->level, c.levelAfter);
    if (c.player) {
      auto* p = static_cast<PlayerStat*>(f.stats);
      EXPECT_EQ(p->foodAteNum, c.food);
      EXPECT_EQ(p->gemsAteNum, c.gems);
    }
    EXPECT_NEAR(m.boost->value(), 0.5f + c.boost, 1e-5f);
    EXPECT_EQ(!ref, c.destroyed);
    if (ref) {
      EXPECT_EQ(Pooled(item), c.pooled);
      EXPECT_EQ(item->activeSelf(), !c.pooled);
    }
  }
}

// Either fish may win the food, so the levels are summed: 10 + 10 + 2 = 22, where a double meal
// would give 24 and a second pool entry.
TEST_F(FoodDetectorTest, FoodTouchedByTwoSensorsInOneStepIsEatenOnce) {
  Begin();
  testing::Fish a = testing::BareEnemy(*e, {0, 0});
  testing::Fish b = testing::BareEnemy(*e, {0.2f, 0});
  Seconds(0.2f);
  a.stats->SetLevel(10);
  b.stats->SetLevel(10);
  engine::GameObject* food = testing::MakePickup(*e, "Food", {0.1f, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(a.stats->level + b.stats->level, 22);
  EXPECT_EQ(m.generator->disabledFood.size(), 1u);
  EXPECT_FALSE(food->activeSelf());
}

TEST_F(FoodDetectorTest, MagnetBonusFishPullsNearbyPickupsToTheFishThatMeetsItAndDies) {
  Begin();
  testing::Fish p = testing::BarePlayer(*e, {0, 0});
  testing::Fish bonus = testing::BareBonusFish(*e, {0, 30});
  // Coins serve here because the sensor does not eat them, so both are still there to be measured
  // after the pull.
  engine::GameObject* near = testing::MakePickup(*e, "Coin", {6, 0});
  engine::GameObject* far = testing::MakePickup(*e, "Coin", {12, 0});
  Seconds(0.2f);
  p.stats->SetLevel(40);
  bonus.stats->SetLevel(500);
  bonus.root->transform().SetPosition({0.6f, 0});  // into the player's food sensor
  Frames(1);

  const Moveable* nearPull = near->GetComponent<Moveable>();
  EXPECT_TRUE(nearPull->defaultPosition);
  // The pull keeps the place it started from, not the fish's position.
  EXPECT_EQ(nearPull->position, (engine::Vec3{6, 0, 0}));
  EXPECT_FALSE(far->GetComponent<Moveable>()->defaultPosition);
  EXPECT_EQ(testing::CountNamed(*e, "DeadBody"), 1);
  EXPECT_FLOAT_EQ(p.stats->level, 40);  // the bonus fish is no prey
  EXPECT_TRUE(p.alive());

  Seconds(2.1f);  // the pull closes in fully after 2 game seconds
  const engine::Vec3 fish = p.root->transform().position();
  EXPECT_NEAR(near->transform().position().x, fish.x, 1e-4f);
  EXPECT_NEAR(near->transform().position().y, fish.y, 1e-4f);
  EXPECT_EQ(far->transform().position(), (engine::Vec3{12, 0, 0}));
}

// Sword meat between two fish's sensors: the first to eat it kills a fish far away (after its
// sensor's detector, in the same call), whose death places the eaten piece again at once. The
// other fish's contact with it, found in the same step, no longer eats it there.
TEST_F(FoodDetectorTest, MeatPlacedAgainForADeathInTheStepOfItsMealIsEatenOnce) {
  class KillOnMeal : public engine::Behaviour {
   public:
    Stats* victim = nullptr;

   protected:
    void OnTriggerEnter(engine::Collider2D& other) override {
      // An inactive piece means this sensor's detector has just eaten it. Once the death has
      // placed it again it is active, so the other fish's contact does not kill a second time.
      if (other.gameObject().CompareTag("Meat") && !other.gameObject().activeSelf())
        victim->Death();
    }
  };
  Begin(Modes::Sword);
  m.manager->meat = MeatTemplate();
  testing::Fish a = testing::BareEnemy(*e, {0, 0});
  testing::Fish b = testing::BareEnemy(*e, {0.4f, 0});
  testing::Fish victim = testing::BareEnemy(*e, {30, 0});
  for (testing::Fish* f : {&a, &b}) f->sensor->AddComponent<KillOnMeal>()->victim = victim.stats;
  Seconds(0.2f);
  a.stats->SetLevel(10);
  b.stats->SetLevel(10);
  engine::GameObject* piece = MeatPool::Place(*e, m.manager->meat, {0.2f, 0, 0}, {});
  Frames(1);
  // 10 + 10 + 20 = 40; eating the piece again at its old contact would give 60.
  EXPECT_FLOAT_EQ(a.stats->level + b.stats->level, 40) << "one meal of 20";
  ASSERT_TRUE(piece->activeInHierarchy());
  EXPECT_LT(engine::Vec3::Distance(piece->transform().position(), {30, 0, 0}), 1)
      << "placed again for the death";
  // The eaten piece is reused as one of the death's pieces, not added to them.
  EXPECT_EQ(testing::CountInPlay(*e, "Meat"), MeatPool::kPiecesPerDeath);
}

}  // namespace
}  // namespace deepfin
