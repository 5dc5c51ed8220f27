// The magnet bonus fish in a real IO arena: touched by the player, it pulls the field of coins
// and gems around it towards the player, who eats them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyStatBonus.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/GameManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class MagnetInArena : public testing::EngineFixture {};

TEST_F(MagnetInArena, ATouchedMagnetFishPullsTheFieldAroundItTowardsThePlayer) {
  LaunchSettings s;
  s.mode = Modes::IO;
  ASSERT_EQ(StartGame(*e, s), "");
  FramesUntilScene(Constants::ioLevelsScene);
  Seconds(1);  // the field is laid and the magnet fish are out
  EnemyStatBonus* magnet = nullptr;
  for (EnemyStatBonus* b : e->FindObjectsOfType<EnemyStatBonus>())
    if (b->gameObject().activeInHierarchy()) magnet = b;
  ASSERT_NE(magnet, nullptr);
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(EnemyGenerator::instance.get(), nullptr);

  // The field items in the magnet's reach, but beyond the player's mouth once it is there.
  const engine::Vec3 at = magnet->transform().position();
  struct Item {
    engine::GameObject* object;
    float distance;
  };
  std::vector<Item> items;
  for (const auto& child : EnemyGenerator::instance->gameObject().children()) {
    if (!child->activeSelf() || !(child->CompareTag("Food") || child->CompareTag("Gem"))) continue;
    const float d = engine::Vec3::Distance(child->transform().position(), at);
    if (d > 3 && d < EnemyStatBonus::kMagnetRadius - 1) items.push_back({child.get(), d});
  }
  ASSERT_GE(items.size(), 5u) << "the field is laid around the magnet";

  // Put the player on it; the body's own move queued last frame would undo a plain jump.
  player->transform().SetPosition(at);
  player->GetComponent<engine::Rigidbody2D>()->MovePosition(at.xy());
  Frames(2);
  EXPECT_GT(engine::Vec3::Distance(magnet->transform().position(), at), 5)
      << "the magnet fish goes, and comes back elsewhere";
  // A pulled item must reach the player's mouth and be eaten: it leaves the field for its pool
  // (and is laid again elsewhere later), and the player counts it.
  const int ateBefore = player->foodAteNum + player->gemsAteNum;
  std::vector<bool> eaten(items.size(), false);
  for (int frame = 0; frame < static_cast<int>(3 / kFrame); ++frame) {
    Frames(1);
    for (std::size_t i = 0; i < items.size(); ++i)
      eaten[i] = eaten[i] || !items[i].object->activeSelf();
  }
  const int eatenCount = static_cast<int>(std::count(eaten.begin(), eaten.end(), true));
  EXPECT_GE(eatenCount, static_cast<int>(items.size()) * 3 / 4)
      << eatenCount << " of " << items.size();
  EXPECT_GE(player->foodAteNum + player->gemsAteNum - ateBefore, eatenCount);
}

}  // namespace
}  // namespace deepfin
