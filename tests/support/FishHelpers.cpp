/*
 * Assembles fish from engine objects and arena components for tests. Each builder works inside a
 * ConstructionScope, which holds back the creation hooks until it closes, so the hooks see the
 * layer, tag and fields set after a component was added. The player and the enemy share AddBody
 * for their physics parts, while prey gets only a collider and Stats.
 */
#include "support/FishHelpers.h"

#include "arena/EnemyController.h"
#include "arena/EnemyStat.h"
#include "arena/Layers.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "profile/DatabaseManager.h"

namespace deepfin::testing {
namespace {

void AddBody(engine::GameObject& o, int layer, engine::Vec3 at) {
  o.SetLayer(layer);
  o.transform().SetPosition(at);
  o.AddComponent<engine::Rigidbody2D>();
  o.AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
}

}  // namespace

PlayerController* MakePlayer(engine::Engine& e, engine::Vec3 at) {
  engine::Engine::ConstructionScope scope(e);
  engine::GameObject* o = e.CreateObject("Player");
  o->SetTag("Player");
  AddBody(*o, Layers::Player, at);
  o->AddComponent<PlayerStat>()->isPlayer = true;
  auto* pc = o->AddComponent<PlayerController>();
  pc->enemyLayer = Layers::kEnemyMask;
  return pc;
}

EnemyController* MakeEnemy(engine::Engine& e, engine::Vec3 at) {
  engine::Engine::ConstructionScope scope(e);
  engine::GameObject* o = e.CreateObject("Enemy");
  AddBody(*o, Layers::Fish, at);
  o->AddComponent<EnemyStat>();
  auto* ec = o->AddComponent<EnemyController>();
  ec->detectionLayer = Layers::kFishMask;
  // Without a catalogue manager the enemy is still built, but its gfx stays unset. With one, entry
  // 0 supplies the body, made as a child of the fish.
  if (DatabaseManager* db = DatabaseManager::Instance())
    ec->gfx = &e.Instantiate(db->GetFishData(0).bodyTemplate, o)->transform();
  return ec;
}

Stats* MakePrey(engine::Engine& e, engine::Vec3 at, float level) {
  // Declared outside the block because the scope must close, and the creation hooks run, before
  // SetLevel below.
  Stats* s;
  {
    engine::Engine::ConstructionScope scope(e);
    engine::GameObject* o = e.CreateObject("Prey");
    o->SetLayer(Layers::Fish);
    o->transform().SetPosition(at);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    s = o->AddComponent<Stats>();
  }
  s->SetLevel(level);  // after its creation step, which sets the arena's start level
  return s;
}

}  // namespace deepfin::testing
