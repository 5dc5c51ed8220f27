#include "arena/FoodDetector.h"

#include "arena/EnemyGenerator.h"
#include "arena/MeatPool.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace deepfin {
namespace {

constexpr float kFoodPercentFrom = 500;  // level from which food gives a share of the level
constexpr float kFoodBoost = 0.1f;       // of the meter's maximum
constexpr float kMeatBoost = 0.05f;

void BackToPool(engine::GameObject& item) {
  if (EnemyGenerator* gen = EnemyGenerator::instance.get()) gen->AddToList(item);
  item.SetActive(false);
}

}  // namespace

void FoodDetector::Start() {
  Owner();
}

Stats* FoodDetector::Owner() {
  if (!stats) stats = GetComponentInParent<Stats>();
  return stats.get();
}

void FoodDetector::OnTriggerEnter(engine::Collider2D& other) {
  engine::GameObject& item = other.gameObject();
  if (!item.activeInHierarchy()) return;
  Stats* s = Owner();
  if (!s) return;
  auto* player = s->isPlayer ? dynamic_cast<PlayerStat*>(s) : nullptr;

  if (item.CompareTag("Food")) {
    const float gain = s->level < kFoodPercentFrom ? foodAmount : foodAmount * s->level * 0.01f;
    s->SetLevel(s->level + gain);
    if (s->isPlayer) {
      if (player) ++player->foodAteNum;
      Stats::GainBoost(kFoodBoost);
    }
    BackToPool(item);
  } else if (item.CompareTag("Gem")) {
    if (player) ++player->gemsAteNum;
    BackToPool(item);
  } else if (item.CompareTag("Meat")) {
    s->SetLevel(s->level + meatAmount);
    if (s->isPlayer) Stats::GainBoost(kMeatBoost);
    item.SetActive(false);  // out of the world now: kept for a later death, or gone at the end
    if (!MeatPool::Return(item)) engine().Destroy(&item);  // of the frame
  }
}

}  // namespace deepfin
