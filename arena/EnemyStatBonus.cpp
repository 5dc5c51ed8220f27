/*
 * A trigger hit is traced to the Stats on the parent of the touching object; if this fish carries
 * the magnet bonus, pickups around it are sent towards that parent, and then this fish dies.
 */
#include <array>

#include "arena/EnemyStatBonus.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "presentation/Moveable.h"

namespace deepfin {

void EnemyStatBonus::OnTriggerEnter(engine::Collider2D& other) {
  // Met through a fish's food sensor: the sensor's parent is the fish.
  engine::GameObject* parent = other.gameObject().parent();
  if (!parent) return;
  Stats* fish = parent->GetComponent<Stats>();
  if (!fish) return;
  if (bonusType == BonusType::magnet) MagnetWork(fish->transform());
  Death();
}

void EnemyStatBonus::MagnetWork(engine::Transform& target) {
  std::array<engine::Collider2D*, kMagnetCapacity> found{};
  // The query fills a fixed array, so one magnet reaches at most 100 colliders; those without a
  // Moveable are passed over.
  const int n = engine().physics().OverlapCircle(transform().position().xy(), kMagnetRadius, found);
  for (int i = 0; i < n; ++i) {
    engine::Collider2D* c = found[static_cast<std::size_t>(i)];
    if (!c) break;
    if (auto* m = c->gameObject().GetComponent<Moveable>()) m->MoveToTarget(target);
  }
}

}  // namespace deepfin
