#pragma once
// The steering brain of every computer-controlled fish. Arena modes: wanders between random
// points of the arena, searches at intervals for a fish it may attack, chases the nearest one
// for a limited time and now and then boosts. Tap mode: switches itself off on its first
// frame; the grid enemies stand still and the player's attack sets their fields directly.
//
// The difficulty factor k = MenuManager::difficulltyLevel + 1 (1 to 4) scales the search
// radius, interval, chase length and boost chance at every activation.

#include <array>

#include "arena/CharacterController.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
class Engine;
}  // namespace engine

namespace deepfin {

class EnemyStat;
class Stats;

class EnemyController : public CharacterController {
 public:
  engine::Ref<EnemyStat> enemyStats;
  float enemyDetectRadius = 40;   // search radius, in units of the fish's own x scale
  float enemyDetectTimer = 6;     // seconds between two searches
  float enemyInterestTimer = 3;   // seconds a chase lasts
  float boostProbability = 0.2f;  // chance that a search decision boosts
  float currentDetectRadius = 0;
  float currentDetectTimer = 0;    // seconds to the next search
  float currentInterestTimer = 0;  // seconds left in this chase
  float currentBoostProbability = 0;
  engine::Ref<Stats> closestEnemy;
  // Result buffer of the search, allocated with the controller; at most 10 fish are seen.
  std::array<engine::Collider2D*, 10> colliders{};
  engine::LayerMask detectionLayer = engine::kAllLayers;
  float closestEnemyDistance = 0;

  // MenuManager::difficulltyLevel + 1.
  static int DifficultyFactor();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void PreySearch(engine::Engine& e);
  // Turns the body (alive, or nullptr) towards targetPosition from `own`, the fish's position.
  void Turning(engine::Engine& e, engine::Transform* body, engine::Vec3 own);
  void Moving(engine::Engine& e, engine::Transform* body, engine::Vec3 own);
};

}  // namespace deepfin
