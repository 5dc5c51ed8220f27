#include "arena/EnemyGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "arena/EnemyStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "menu/MenuManager.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

engine::Template EnemyOf(const char* name, EnemyDifficulty d) {
  return engine::MakeTemplate(
      name, [d](engine::GameObject& o) { o.AddComponent<EnemyStat>()->enemyDifficulty = d; });
}

engine::Template ItemTagged(const char* tag) {
  return engine::MakeTemplate(tag, [tag](engine::GameObject& o) { o.SetTag(tag); });
}

class EnemyGeneratorTest : public testing::EngineFixture {
 protected:
  // A match of `mode` on `device` whose generator has easy, mid and bonus templates, coin and
  // gem items, and the arena (-50, 50) x (-30, 30) around a camera of size 5 at the origin.
  // Nothing has run its first frame yet.
  void Begin(Modes mode, DeviceCaliber device = DeviceCaliber::highDevice) {
    MenuManager::modeSelected = mode;
    MenuManager::playerLevel = 10;
    AdsManager::deviceCaliber = device;
    testing::InstallCatalogue(*e);
    m = testing::MakeMatch(*e);
    g = m.generator;
    mid = EnemyOf("Mid", EnemyDifficulty::mid);
    g->enemies = {EnemyOf("Easy", EnemyDifficulty::easy), mid,
                  EnemyOf("Bonus", EnemyDifficulty::bonus)};
    g->coins = ItemTagged("Food");
    g->gems = ItemTagged("Gem");
  }
  std::vector<EnemyStat*> Enemies() const { return e->FindObjectsOfType<EnemyStat>(true); }
  int Items(const char* tag) const {
    int n = 0;
    for (auto& c : g->gameObject().children()) n += c->CompareTag(tag);
    return n;
  }
  int Items() const { return static_cast<int>(g->gameObject().children().size()); }

  testing::Match m;
  EnemyGenerator* g = nullptr;
  engine::Template mid;
};

TEST_F(EnemyGeneratorTest, DeviceScalingSetsTheEnemiesAndTheReturnIntervalAndOnlyMidFishAttack) {
  struct Case {
    DeviceCaliber device;
    int enemies;
    float interval;
  } cases[] = {
      {DeviceCaliber::highDevice, 5, 1},
      {DeviceCaliber::midDevice, 2, 2},  // 5 / 2
      {DeviceCaliber::lowDevice, 1, 3},  // 5 / 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.device));
    TearDown();
    SetUp();
    Begin(Modes::Sword, c.device);
    g->noOfEnemiesIO = 5;
    g->foodCheckCounter = 1;
    Frames(1);
    EXPECT_EQ(g->noOfEnemiesIO, c.enemies);
    EXPECT_FLOAT_EQ(g->foodCheckCounter, c.interval);
    EXPECT_FLOAT_EQ(g->foodCounter, 1);  // the first return keeps the scene's interval
    ASSERT_EQ(g->attackers.size(), 1u);
    EXPECT_EQ(g->attackers[0], mid);
    EXPECT_EQ(Enemies().size(), 1u);  // the first at once, then one every 0.1 s
    Seconds(0.1f);
    EXPECT_EQ(Enemies().size(), std::min(2, c.enemies));
    Seconds(1);
    std::vector<EnemyStat*> all = Enemies();
    ASSERT_EQ(static_cast<int>(all.size()), c.enemies);
    for (EnemyStat* s : all) {
      EXPECT_EQ(s->gameObject().sourceTemplate(), mid);
      EXPECT_TRUE(s->gameObject().activeSelf());
      EXPECT_EQ(s->transform().parent(), nullptr);
    }
  }
}

TEST_F(EnemyGeneratorTest, ACrowdComesAtOnceUnscaledAndItsFieldReturnsFasterByTheArea) {
  struct Case {
    DeviceCaliber device;
    int crowd;
    float growth;    // of each side, for a scene of 48 enemies
    float interval;  // seconds between returns, from the scene's 1
  } cases[] = {
      {DeviceCaliber::highDevice, 192, 2, 0.25f},
      {DeviceCaliber::midDevice, 96, 2, 0.5f},   // keeps 24 of 48
      {DeviceCaliber::lowDevice, 64, 2, 0.75f},  // keeps 16 of 48
      {DeviceCaliber::highDevice, 30, 1, 1},     // fewer than usual: the arena is never shrunk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crowd);
    TearDown();
    SetUp();
    Begin(Modes::IO, c.device);
    EXPECT_FLOAT_EQ(EnemyGenerator::CrowdGrowth(c.crowd, 48), c.growth);
    g->noOfEnemiesIO = 48;
    g->crowd = c.crowd;
    g->foodCheckCounter = 1;
    g->coins = g->gems = nullptr;  // no field
    // The field's short wait, then the whole crowd; the few drawn inside the view take another
    // frame or two to find a place (one by one, two would be in by now).
    Frames(6);
    EXPECT_EQ(g->noOfEnemiesIO, c.crowd);
    EXPECT_FLOAT_EQ(g->foodCheckCounter, c.interval);
    const std::vector<EnemyStat*> all = Enemies();
    ASSERT_EQ(static_cast<int>(all.size()), c.crowd);
    for (EnemyStat* s : all) EXPECT_TRUE(s->gameObject().activeSelf());
  }
}

TEST_F(EnemyGeneratorTest, OffScreenPlacementRetriesEachFrameUntilAPointOutsideTheView) {
  Begin(Modes::Sword);
  Frames(1);
  // The whole arena inside the view: every draw fails, the object waits, the frame does not.
  g->xCoords = {-1, 1};
  g->yCoords = {-1, 1};
  engine::GameObject* fish = e->Instantiate(mid);
  fish->SetActive(false);
  g->SpawnOffScreen(fish->transform());
  Frames(30);
  EXPECT_FALSE(fish->activeSelf());
  EXPECT_TRUE(g->IsPlacing(fish->transform()));
  g->xCoords = {20, 30};  // now every draw lies outside
  Frames(2);
  EXPECT_TRUE(fish->activeSelf());
  EXPECT_FALSE(g->IsPlacing(fish->transform()));
  const engine::Vec3 p = fish->transform().position();
  EXPECT_GE(p.x, 20);
  EXPECT_LE(p.x, 30);
  EXPECT_FALSE(TolvarUtilities::IsInCameraBounds(*m.camera, p));
}

TEST_F(EnemyGeneratorTest, EatenItemsComeBackOldestFirstOnePerIntervalOnARunningCountdown) {
  struct Case {
    DeviceCaliber device;
    float returns[3];  // seconds after the match start
  } cases[] = {
      {DeviceCaliber::highDevice, {1, 2, 3}},
      {DeviceCaliber::midDevice, {1, 3, 5}},  // the first after the scene's own interval
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.device));
    TearDown();
    SetUp();
    Begin(Modes::IO, c.device);
    g->coins = g->gems = nullptr;  // no field
    Frames(1);
    Seconds(0.9f - kFrame);  // eating does not restart the countdown
    engine::GameObject* items[3];
    for (engine::GameObject*& item : items) {
      item = testing::MakePickup(*e, "Food");
      item->SetActive(false);
      g->AddToList(*item);
    }
    float now = 0.9f;
    for (int i = 0; i < 3; ++i) {
      Seconds(c.returns[i] - 0.05f - now);
      EXPECT_FALSE(items[i]->activeSelf()) << i;
      Seconds(0.1f);
      now = c.returns[i] + 0.05f;
      for (int j = 0; j < 3; ++j) EXPECT_EQ(items[j]->activeSelf(), j <= i) << i << " " << j;
    }
  }
}

TEST_F(EnemyGeneratorTest, FieldRowsZigZagAcrossTheArenaUntilARowReachesTheTop) {
  struct Case {
    DeviceCaliber device;
    float xStep;  // after the device scaling; rows are always doubled
  } cases[] = {{DeviceCaliber::highDevice, 1}, {DeviceCaliber::lowDevice, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.device));
    TearDown();
    SetUp();
    Begin(Modes::IO, c.device);
    g->xCoords = {0, 30};
    g->yCoords = {0, 20};
    g->xIncrement = 1;
    g->yIncrement = 2;
    g->noOfEnemiesIO = 3;  // 1 on the low device
    Frames(1);
    EXPECT_EQ(Items(), 0);  // laid after 0.01 s
    EXPECT_TRUE(Enemies().empty());
    Frames(1);
    ASSERT_GT(Items(), 0);
    EXPECT_EQ(Enemies().size(), 1u);  // spawning begins with the field complete
    // Rows by their base line y = 4 a; odd items of a row lie half a row higher.
    std::map<int, std::vector<engine::Vec3>> rows;
    for (auto& item : g->gameObject().children()) {
      const engine::Vec3 p = item->transform().position();
      rows[static_cast<int>(std::floor(p.y / 4 + 0.01f))].push_back(p);
      EXPECT_EQ(item->transform().rotation(), engine::Quat::Identity());
    }
    // The walk's fifth row lies on the top edge and each row ends at or past the right one:
    // nothing is laid there, out of every fish's reach.
    ASSERT_EQ(rows.size(), 4u);
    int a = 1;
    for (auto& [row, items] : rows) {
      ASSERT_EQ(row, a);
      float lastX = 0;
      for (size_t b = 0; b < items.size(); ++b) {
        EXPECT_FLOAT_EQ(items[b].y, 4.0f * a + (b % 2 ? 2.0f : 0.0f));
        const float step = items[b].x - lastX;
        EXPECT_GE(step, 0.5f * c.xStep - 1e-4f);
        EXPECT_LE(step, 1.5f * c.xStep + 1e-4f);
        EXPECT_LT(items[b].x, 30);
        lastX = items[b].x;
      }
      EXPECT_GE(lastX, 30 - 1.5f * c.xStep - 1e-4f) << "the row reaches the right edge";
      ++a;
    }
  }
}

TEST_F(EnemyGeneratorTest, ALargeFieldIsLaidInOneFrameWithOneGemInAHundred) {
  Begin(Modes::UnlimitedIO);
  g->xCoords = {0, 1000};
  g->yCoords = {0, 20};
  g->xIncrement = 0.5f;
  g->yIncrement = 1;
  Frames(2);
  const int all = Items();
  EXPECT_GT(all, 15000);
  const int gems = Items("Gem");
  EXPECT_EQ(Items("Food") + gems, all);
  // 10 draws in 1000: about 200 here, with a standard deviation of about 14.
  EXPECT_GT(gems, all / 100 - 60);
  EXPECT_LT(gems, all / 100 + 60);
}

TEST_F(EnemyGeneratorTest, SwordModesLayNoFieldAndReturnNothing) {
  for (Modes mode : {Modes::Sword, Modes::UnlimitedSword}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TearDown();
    SetUp();
    Begin(mode);
    g->noOfEnemiesIO = 2;
    Frames(1);
    EXPECT_EQ(Enemies().size(), 1u);  // spawning starts at once
    engine::GameObject* item = testing::MakePickup(*e, "Food");
    item->SetActive(false);
    g->AddToList(*item);
    Seconds(3);
    EXPECT_EQ(Items(), 0);
    EXPECT_EQ(Enemies().size(), 2u);
    EXPECT_FALSE(item->activeSelf());
  }
}

TEST_F(EnemyGeneratorTest, AFieldThatCouldNeverEndIsSkippedOrStoppedAndEnemiesStillCome) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    engine::Vec2 x, y;
    float xInc, yInc;
    int items;  // -1: some, stopped at the limit
  } cases[] = {
      {"no width", {5, 5}, {0, 10}, 1, 1, 0},
      {"no height", {0, 10}, {3, -3}, 1, 1, 0},
      {"zero x spacing", {0, 10}, {0, 10}, 0, 1, 0},
      {"negative y spacing", {0, 10}, {0, 10}, 1, -1, 0},
      {"nan edge", {0, nan}, {0, 10}, 1, 1, 0},
      {"step lost in rounding", {1e8f, 1e8f + 100}, {0, 10}, 0.5f, 1, 0},
      {"too many items", {0, 1e6f}, {0, 10}, 0.001f, 1, EnemyGenerator::kMaxFieldItems},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Begin(Modes::IO);
    g->xCoords = c.x;
    g->yCoords = c.y;
    g->xIncrement = c.xInc;
    g->yIncrement = c.yInc;
    g->noOfEnemiesIO = 2;
    Frames(2);
    EXPECT_EQ(Items(), c.items);
    Seconds(0.5f);
    EXPECT_EQ(Enemies().size(), 2u);
  }
}

TEST_F(EnemyGeneratorTest, WithoutAMidTemplateTheArenaStaysEmpty) {
  Begin(Modes::Sword);
  g->enemies = {EnemyOf("Easy", EnemyDifficulty::easy), nullptr};
  g->noOfEnemiesIO = 3;
  Seconds(1);
  EXPECT_TRUE(g->attackers.empty());
  EXPECT_TRUE(Enemies().empty());
}

TEST_F(EnemyGeneratorTest, DestroyFoodRemovesEveryChildAtOnce) {
  Begin(Modes::IO);
  g->xCoords = {0, 10};
  g->yCoords = {0, 10};
  Frames(2);
  ASSERT_GT(Items(), 0);
  g->DestroyFood();
  EXPECT_EQ(Items(), 0);
  Frames(1);
}

}  // namespace
}  // namespace deepfin
