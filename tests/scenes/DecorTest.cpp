// The scenery behind a match: its layers drift with the camera by their parallax factors, and
// every piece stays a picture behind the play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "scenes/MatchParts.h"
#include "scenes/SceneBehaviours.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::Vec2;
using engine::Vec3;

class DecorTest : public testing::EngineFixture {};

TEST_F(DecorTest, ALayerFollowsTheCameraByItsFactorOnEachAxis) {
  engine::GameObject* camObj = e->CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<engine::Camera>();
  const Vec3 anchor{2, -3, 0.5f};
  const Vec2 factors[] = {{0, 0}, {0.7f, 0.7f}, {1, 1}, {0.4f, 0}};
  std::vector<engine::GameObject*> layers;
  for (Vec2 f : factors) {
    engine::GameObject* o = e->CreateObject("Layer");
    o->transform().SetPosition(anchor);
    o->AddComponent<ParallaxLayer>()->factor = f;
    layers.push_back(o);
  }
  // Out, further, and back to the origin: the layer is placed from the camera each frame, so
  // it ends where it began.
  const Vec3 stops[] = {{10, -4, -10}, {-60, 35, -10}, {0, 0, -10}};
  for (Vec3 cam : stops) {
    camObj->transform().SetPosition(cam);
    Frames(1);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const Vec3 p = layers[i]->transform().position();
      SCOPED_TRACE("factor " + std::to_string(factors[i].x) + ", " + std::to_string(factors[i].y) +
                   " camera at " + std::to_string(cam.x) + ", " + std::to_string(cam.y));
      EXPECT_NEAR(p.x, anchor.x + cam.x * factors[i].x, 1e-4f);
      EXPECT_NEAR(p.y, anchor.y + cam.y * factors[i].y, 1e-4f);
      EXPECT_FLOAT_EQ(p.z, anchor.z);
    }
  }
}

// Everything the builders make is a sprite between the sea picture (-100) and the sea floor
// (-95): under the deep water, the bubbles, the pickups and the fish, with nothing to touch.
TEST_F(DecorTest, EveryPieceDrawsBehindThePlayAndHasNoCollider) {
  BuildDecor(*e, true);
  BuildDecor(*e, false);
  BuildMenuDecor(*e);
  Frames(2);
  int pieces = 0;
  for (const auto& root : e->roots()) {
    if (root->name().rfind("Decor", 0) != 0) continue;
    std::vector<engine::SpriteRenderer*> sprites;
    root->GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
    for (engine::SpriteRenderer* r : sprites) {
      ++pieces;
      EXPECT_GT(r->sortingOrder, -100) << r->gameObject().name();
      EXPECT_LT(r->sortingOrder, -95) << r->gameObject().name();
    }
    std::vector<engine::Collider2D*> colliders;
    root->GetComponentsInChildren<engine::Collider2D>(colliders, true);
    EXPECT_TRUE(colliders.empty()) << root->name();
  }
  EXPECT_GT(pieces, 0);
}

// Nothing holds an enemy inside the arena's rectangle, and a fish pushed below the floor line
// must go behind the sand, not show inside it: the sand under the line covers the arena between
// the side walls' coral and draws in front of every part of every fish.
TEST_F(DecorTest, TheSandUnderTheFloorLineCoversAFishPushedBelowIt) {
  LaunchSettings s;
  s.mode = Modes::Sword;
  ASSERT_EQ(StartGame(*e, s), "");
  ASSERT_TRUE(FramesUntilScene(Constants::swordLevelsScene, 300));
  Seconds(1);
  const EnemyGenerator* g = EnemyGenerator::instance.get();
  ASSERT_NE(g, nullptr);
  engine::SpriteRenderer* sand = nullptr;
  for (auto* r : e->FindObjectsOfType<engine::SpriteRenderer>())
    if (r->gameObject().name() == "SandFront") sand = r;
  ASSERT_NE(sand, nullptr);
  EXPECT_FLOAT_EQ(sand->transform().position().y, g->yCoords.x);
  EXPECT_FLOAT_EQ(sand->transform().position().x, (g->xCoords.x + g->xCoords.y) * 0.5f);
  // Up to the side walls' coral, which keeps in front of it.
  EXPECT_FLOAT_EQ(sand->transform().lossyScale().x, g->xCoords.y - g->xCoords.x - 3);
  int parts = 0;
  for (Stats* fish : e->FindObjectsOfType<Stats>(true)) {
    std::vector<engine::SpriteRenderer*> sprites;
    fish->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
    for (engine::SpriteRenderer* r : sprites) {
      ++parts;
      EXPECT_LT(r->sortingOrder, sand->sortingOrder) << r->gameObject().name();
    }
  }
  EXPECT_GT(parts, 0);
}

}  // namespace
}  // namespace deepfin
