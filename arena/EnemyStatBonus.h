#pragma once
// The magnet bonus fish, which pulls the pickups around it towards the player.
#include <cstdint>

#include "arena/Stats.h"

namespace deepfin {

class EnemyStatBonus : public Stats {
 public:
  enum class BonusType : std::int32_t { magnet = 0 };
  BonusType bonusType = BonusType::magnet;

  static constexpr int kMagnetCapacity = 100;  // colliders looked at
  static constexpr float kMagnetRadius = 10;   // world units

  // Pulls the pickups within kMagnetRadius of this fish towards `target`.
  void MagnetWork(engine::Transform& target);

 protected:
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace deepfin
