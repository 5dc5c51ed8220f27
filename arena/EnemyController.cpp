/*
 * Steers one computer-controlled fish from frame to frame. The search picks a target, Turning
 * rotates the body towards targetPosition, and Moving pushes the fish along the way its body
 * faces. Moving also refreshes targetPosition from the target after the turn, so each turn aims at
 * the point left by the frame before. Activation clears the chase and derives the current search
 * values from the base ones, while in Tap mode Start disables the component and so ends the
 * steering.
 */
#include "arena/EnemyController.h"

#include <cmath>
#include <span>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "menu/MenuManager.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"

namespace deepfin {

// OnEnable and PreySearch divide by this, so it must stay above zero.
int EnemyController::DifficultyFactor() {
  return static_cast<int>(*MenuManager::difficulltyLevel) + 1;
}

// Scales the base speeds in place, which is sound only because Awake runs once per object, not at
// each activation.
void EnemyController::Awake() {
  CharacterController::Awake();
  if (IsSwordMode(MenuManager::modeSelected)) {
    moveSpeed *= 0.8f;
    rotationSpeed /= 3;
  }
}

void EnemyController::Start() {
  enemyStats = GetComponent<EnemyStat>();
  if (gfx)
    animator = gfx->gameObject().GetComponent<engine::Animator>();
  else
    animator = GetComponentInChildren<engine::Animator>(true);
  if (MenuManager::modeSelected != Modes::Tap) {
    defaultRot = false;
    if (IsIOMode(MenuManager::modeSelected) && animator) animator->SetBool("loop", true);
    return;
  }
  if (animator) animator->SetEnabled(false);
  SetEnabled(false);
  move = false;
  defaultRot = true;
  if (gfx) gfx->SetRotation(engine::Quat::AroundZ(180));
  Flip();
}

// The products go into separate current fields, so recycling a fish does not compound them. With
// factor 4 and the default values, radius 40 becomes 160, interval 6 becomes 1.5, interest 3
// becomes 12 and boost chance 0.2 becomes 0.8.
void EnemyController::OnEnable() {
  CharacterController::OnEnable();
  closestEnemy = nullptr;
  target = nullptr;
  const float k = static_cast<float>(DifficultyFactor());
  currentDetectRadius = enemyDetectRadius * k;
  currentDetectTimer = enemyDetectTimer / k;
  currentInterestTimer = enemyInterestTimer * k;
  currentBoostProbability = boostProbability * k;
  if (CompareTag("Boss")) {
    // Takes effect from the next activation; this one keeps the values just computed.
    enemyDetectRadius = 0;
    enemyDetectTimer = 1.5f;
    currentMoveSpeed = moveSpeed * 2.5f;
  }
}

void EnemyController::Update() {
  engine::Engine& e = engine();
  // On a low device no target is picked here, so the fish just swims from one random point to the
  // next.
  if (AdsManager::deviceCaliber != DeviceCaliber::lowDevice) PreySearch(e);
  // Turning moves only the body: the fish's own position read here holds for Moving too.
  engine::Transform* body = gfx.get();
  const engine::Vec3 own = transform().position();
  Turning(e, body, own);
  Moving(e, body, own);
}

// A frame either runs down the chase or the wait for a search, never both: the search interval
// stands still while a target is held.
void EnemyController::PreySearch(engine::Engine& e) {
  const float k = static_cast<float>(DifficultyFactor());
  if (target) {
    currentInterestTimer -= e.time().deltaTime;
    if (currentInterestTimer < 0) {
      target = nullptr;
      currentInterestTimer = enemyInterestTimer * k;
    }
    return;
  }
  closestEnemy = nullptr;
  // The physics step length, once per frame: the interval is counted in steps, not seconds.
  currentDetectTimer -= e.time().fixedDeltaTime;
  if (!(currentDetectTimer < 0)) return;
  currentDetectTimer = enemyDetectTimer / k;

  currentMoveSpeed = moveSpeed;
  if (e.random().Value() < currentBoostProbability) {
    // Already boosting: the flag and trail stay while the fish swims at moveSpeed.
    if (!boosting) BoostSpeed();
  } else {
    NormalSpeed();
  }

  const engine::Vec3 own = transform().position();
  // Reach grows with the fish: x scale 2 and radius 40 search 80 world units.
  const float radius = transform().localScale().x * currentDetectRadius;
  const int found =
      e.physics().OverlapCircle(own.xy(), radius, std::span(colliders), detectionLayer);
  const float ownLevel = selfStats ? selfStats->level : 0.0f;
  const bool ioRules = IsIOMode(MenuManager::modeSelected);
  for (int i = 0; i < found; ++i) {
    engine::Collider2D* c = colliders[static_cast<std::size_t>(i)];
    if (!c) continue;
    Stats* other = c->GetComponentInParent<Stats>();
    if (!other || other == selfStats.get() || other->immune) continue;
    // Equal levels remain prey: a level 5 fish skips level 6 but takes level 5.
    if (ioRules && other->level > ownLevel) continue;
    float distance = engine::Vec3::Distance(own, other->transform().position());
    // The null test comes first because closestEnemyDistance still holds the previous search's
    // value. On a tie the first one found stays.
    if (!closestEnemy || closestEnemyDistance > distance) {
      closestEnemy = other;
      closestEnemyDistance = distance;
    }
  }
  // These are raw pointers, so none is kept until the next search, when its collider may be gone.
  colliders.fill(nullptr);
  if (closestEnemy) target = &closestEnemy->transform();
}

void EnemyController::Turning(engine::Engine& e, engine::Transform* body, engine::Vec3 own) {
  if (!body) return;
  difference = (targetPosition - own).Normalized();
  float angle = defaultRot ? 180.0f : std::atan2(difference.y, difference.x) * engine::kRad2Deg;
  targetRotation = {0, 0, angle};
  // The product is the share of the remaining turn made this frame: speed 5 at 0.02 s covers a
  // tenth, so the turn eases out.
  body->SetRotation(engine::Quat::Nlerp(body->rotation(), HeadingRotation(angle),
                                        rotationSpeed * e.time().deltaTime));
  Flip(*body);
}

void EnemyController::Moving(engine::Engine& e, engine::Transform* body, engine::Vec3 own) {
  if (!move) return;
  // A chased fish that died (inactive until its respawn) is no longer prey.
  if (engine::Transform* chased = target.get()) {
    // When the prey is inactive, targetPosition keeps its last place and the fish swims there
    // before drawing a new point.
    if (chased->gameObject().activeInHierarchy())
      targetPosition = chased->position();
    else
      target = nullptr;
  }
  const bool arena = IsArenaMode(MenuManager::modeSelected);
  if (engine::Vec3::Distance(own, targetPosition) > 0.25f) {
    if (!arena) {
      TapMove();
    } else if (engine::Rigidbody2D* body2d = rb.get(); body2d && body) {
      body2d->MovePosition(own.xy() +
                           body->right().xy() * (currentMoveSpeed * e.time().fixedDeltaTime));
    }
    return;
  }
  if (!arena) return;
  // Arrival ends a chase even with interest time left; the fish then wanders until a search finds
  // prey.
  target = nullptr;
  EnemyGenerator* generator = EnemyGenerator::instance.get();
  engine::Vec2 xCoords = generator ? generator->xCoords : engine::Vec2{-50, 50};
  engine::Vec2 yCoords = generator ? generator->yCoords : engine::Vec2{-30, 30};
  targetPosition = TolvarUtilities::ReturnRandomCoords(xCoords, yCoords);
}

}  // namespace deepfin
