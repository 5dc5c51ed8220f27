// A stress arena: the match scene with a crowd of enemies, all placed at once in an arena grown
// so fish, magnets and field keep the densities of the usual arena.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/EnemyStatBonus.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"
#include "scenes/MatchSettings.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class Crowd : public testing::EngineFixture {
 protected:
  struct Arena {
    engine::Vec2 x, y;
    int enemies = 0, magnets = 0, items = 0;
    float floorRight = 0;  // right end of the sea floor's last tile
  };
  // Opens `mode` straight from the command line with `crowd`, up to the match's first frame.
  void Launch(Modes mode, int crowd) {
    LaunchSettings s;
    s.mode = mode;
    s.crowd = crowd;
    ASSERT_EQ(StartGame(*e, s), "");
    ASSERT_TRUE(FramesUntilScene(SceneOfMode(mode))) << e->activeSceneName();
  }
  Arena Read() const {
    Arena a;
    EnemyGenerator* g = EnemyGenerator::instance.get();
    if (!g) {
      ADD_FAILURE() << "no generator";
      return a;
    }
    a.x = g->xCoords;
    a.y = g->yCoords;
    a.enemies = static_cast<int>(e->FindObjectsOfType<EnemyStat>().size());
    a.magnets = static_cast<int>(e->FindObjectsOfType<EnemyStatBonus>(true).size());
    a.items = static_cast<int>(g->gameObject().children().size());
    for (auto* r : e->FindObjectsOfType<engine::SpriteRenderer>())
      if (r->gameObject().name() == "Floor")
        a.floorRight = std::max(a.floorRight, r->transform().position().x);
    return a;
  }
  void Relaunch() {
    TearDown();
    SetUp();
  }
};

TEST_F(Crowd, TheArenaGrowsWithTheCrowdAndKeepsItsDensities) {
  struct Case {
    Modes mode;
    int crowd;  // four times the usual enemies: each side doubles
    int magnets;
  } cases[] = {
      {Modes::UnlimitedIO, settings::kEnemies * 4, settings::kMagnetFish * 4},
      {Modes::Sword, settings::kSwordEnemies * 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ModeName(c.mode));
    Relaunch();
    Launch(c.mode, 0);
    Seconds(2);
    const Arena usual = Read();
    ASSERT_EQ(AdsManager::deviceCaliber, DeviceCaliber::highDevice);
    Relaunch();
    Launch(c.mode, c.crowd);
    // Less than a tenth of a second: one by one, hardly any fish would be in yet.
    Seconds(0.06f);
    const Arena big = Read();
    EXPECT_FLOAT_EQ(big.x.x, 2 * usual.x.x);
    EXPECT_FLOAT_EQ(big.x.y, 2 * usual.x.y);
    EXPECT_FLOAT_EQ(big.y.x, 2 * usual.y.x);
    EXPECT_FLOAT_EQ(big.y.y, 2 * usual.y.y);
    EXPECT_GT(big.floorRight, 1.9f * usual.floorRight) << "the drawn edge follows the arena";
    EXPECT_EQ(big.enemies, c.crowd) << "all placed and active at once";
    // Magnets come one every 0.1 s; the field four times as large as the usual one.
    Seconds(c.magnets * 0.1f + 0.2f);
    const Arena later = Read();
    EXPECT_EQ(later.magnets, c.magnets);
    if (usual.items == 0) {
      EXPECT_EQ(later.items, 0);
    } else {
      EXPECT_NEAR(later.items, 4.0 * usual.items, 0.06 * 4 * usual.items);
    }
  }
}

TEST_F(Crowd, ACrowdInsideTheUsualCountKeepsTheUsualArena) {
  Launch(Modes::IO, 10);
  Seconds(0.06f);
  const Arena a = Read();
  EXPECT_EQ(a.x.x, settings::kArenaX.x);
  EXPECT_EQ(a.y.y, settings::kArenaY.y);
  EXPECT_EQ(a.enemies, 10);
}

}  // namespace
}  // namespace deepfin
