/*
 * Drives the player's fish and dresses it with body, crown and sword. In a match, Update turns
 * input into targetPosition, then moves, rotates and trails the fish by it; in arena modes that
 * field holds a stick direction, in Tap a point in the world. Crown and sword hang on the body, so
 * GetBodyData puts them on again after a body change. In Tap, Focus picks an enemy, sets newSize
 * and switches touch off; Grow then starts the sequences that scale the fish, may change its body
 * and, unless a boss was eaten, switch touch on again.
 */
#include "arena/PlayerController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "arena/CameraFollow.h"
#include "arena/EnemyController.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/FixedJoystick.h"
#include "arena/PlayerStat.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "presentation/PlayerSounds.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

// Index `index` of a list of `count`, or 0 with a warning when it is outside: a bad stored
// selection must still leave the fish dressed. The stored value is not touched.
int UsableIndex(int index, std::size_t count, const char* what) {
  if (index >= 0 && static_cast<std::size_t>(index) < count) return index;
  spdlog::warn("{} {} is not in the catalogue of {}; wearing {} 0 instead", what, index, count,
               what);
  // Index 0 exists because the callers turn away an empty catalogue first. In a list of 5, both 7
  // and -1 end up here as 0.
  return 0;
}

}  // namespace

// ---- body ----------------------------------------------------------------------------

void PlayerController::Awake() {
  CharacterController::Awake();
  fishIndex = lastFishIndex = engine().store().GetInt(Constants::currentFishPref);
  ChangeFish(fishIndex);
  lastFishIndex = fishIndex;  // the fish actually worn, should the stored one be unusable
}

void PlayerController::ChangeFish(int currentFish) {
  DatabaseManager* db = DatabaseManager::Instance(engine());
  if (!db || !db->data || db->data->fishList.empty()) {
    spdlog::error("player fish: no catalogue to take fish {} from", currentFish);
    return;
  }
  fishIndex = UsableIndex(currentFish, db->data->fishList.size(), "fish");
  // Removed at once, not at the end of the frame, so the old and the new body never hang on the
  // fish together.
  if (gfx) engine().DestroyImmediate(&gfx->gameObject());
  engine::GameObject* body =
      engine().Instantiate(db->GetFishData(fishIndex).bodyTemplate, &gameObject());
  gfx = body ? &body->transform() : nullptr;
  GetBodyData();
}

// Swaps the body by template during play. The old body's local rotation and scale are carried
// over, so the new one faces the same way; fishIndex is left to the caller. If this template is
// already worn, nothing is rebuilt and the crown and sword stay as they are.
void PlayerController::ChangeFish(const engine::Template& fish) {
  if (!fish) return;
  if (gfx && gfx->gameObject().sourceTemplate() == fish) return;
  engine::Quat rotation;
  engine::Vec3 scale = engine::Vec3::One();
  if (gfx) {
    rotation = gfx->localRotation();
    scale = gfx->localScale();
    engine().DestroyImmediate(&gfx->gameObject());
  }
  engine::GameObject* body = engine().Instantiate(fish, &gameObject());
  gfx = body ? &body->transform() : nullptr;
  if (gfx) {
    gfx->SetLocalRotation(rotation);
    gfx->SetLocalScale(scale);
  }
  GetBodyData();
}

// Reads the stored crown and sword each time, so a new body is dressed like the last one. The
// sword is put on only in the menu scene and in the sword modes.
void PlayerController::GetBodyData() {
  CharacterController::GetBodyData();
  engine::ProfileStore& store = engine().store();
  ChangeCrown(store.GetInt(Constants::currentCrownPref));
  if (TolvarUtilities::IsThisTheScene(Constants::menuScene) ||
      IsSwordMode(MenuManager::modeSelected))
    ChangeSword(store.GetInt(Constants::currentSwordPref));
}

// The crown is held in selfStats when there is one, otherwise in a field of this class.
// ChangeCrown stores it by the same test; if the two disagreed, the old crown would not be found
// and removed.
engine::GameObject* PlayerController::WornCrown() const {
  return selfStats ? selfStats->currentCrown.get() : crownWithoutStats_.get();
}

Sword* PlayerController::WornSword() const {
  return selfStats ? selfStats->currentSword.get() : swordWithoutStats_.get();
}

void PlayerController::ChangeCrown(int crownIndex) {
  // The old crown goes before the checks below, so without a catalogue or body data the fish is
  // left bare rather than wearing a stale crown.
  if (engine::GameObject* old = WornCrown()) engine().DestroyImmediate(old);
  DatabaseManager* db = DatabaseManager::Instance(engine());
  FishData* data = CurrentFishData();
  if (!db || !db->data || db->data->crownList.empty() || !data) return;
  int i = UsableIndex(crownIndex, db->data->crownList.size(), "crown");
  engine::GameObject* anchor =
      data->crownPosition ? &data->crownPosition->gameObject() : &data->gameObject();
  engine::GameObject* crown = engine().Instantiate(db->GetCrown(i), anchor);
  if (selfStats)
    selfStats->currentCrown = crown;
  else
    crownWithoutStats_ = crown;
}

void PlayerController::ChangeSword(int swordIndex) {
  if (Sword* old = WornSword()) engine().DestroyImmediate(&old->gameObject());
  DatabaseManager* db = DatabaseManager::Instance(engine());
  FishData* data = CurrentFishData();
  if (!db || !db->data || db->data->swordList.empty() || !data) return;
  int i = UsableIndex(swordIndex, db->data->swordList.size(), "sword");
  engine::GameObject* anchor =
      data->swordPosition ? &data->swordPosition->gameObject() : &data->gameObject();
  engine::GameObject* copy = engine().Instantiate(db->GetSword(i), anchor);
  Sword* sword = copy ? copy->GetComponentInChildren<Sword>(true) : nullptr;
  if (selfStats)
    selfStats->currentSword = sword;
  else
    swordWithoutStats_ = sword;
}

// ---- hooks ---------------------------------------------------------------------------

void PlayerController::Start() {
  playerStats = GetComponent<PlayerStat>();
  if (UiManager* hud = UiManager::instance.get()) {
    playerMovement = hud->joystick;
    boostSlider = hud->boostSlider;
    boostBtnImg = hud->boostBtnImg;
  }
  if (boostBtnImg) {
    // The button's colour at the start is its look while boosting; the idle look has half the
    // alpha, for example 0.5 for 1. BoostMeterStep switches between the two.
    orignalColor = boostBtnImg->color;
    semiColor = orignalColor;
    semiColor.a *= 0.5f;
    boostBtnImg->color = semiColor;
  }
  currentMoveSpeed = moveSpeed;
  // The value has two meanings: in Tap it is a blend rate, in the arena degrees per second. In a
  // frame of 0.02 s, 5 covers a tenth of the remaining turn, while 500 allows up to 10 degrees.
  rotationSpeed = MenuManager::modeSelected == Modes::Tap ? 5.0f : 500.0f;
}

void PlayerController::OnEnable() {
  CharacterController::OnEnable();
  if (engine().store().GetInt(Constants::levelsTutPref) != 0) allowTouch = true;
}

void PlayerController::Update() {
  // The menu's preview fish only wears the catalogue; the steps below belong to a match.
  if (TolvarUtilities::IsThisTheScene(Constants::menuScene)) return;
  bool arena = IsArenaMode(MenuManager::modeSelected);
  if (arena)
    ArenaInput();
  else
    TapInput();
  // The distances measured in the steps below are three-dimensional, so a depth taken over from an
  // enemy's position would count as way still to go.
  targetPosition.z = 0;
  MovementStep();
  RotationStep();
  TrailStep();
  if (arena) BoostMeterStep();
}

// ---- input ---------------------------------------------------------------------------

void PlayerController::TapInput() {
  // Focus clears allowTouch and the growth sequences set it again, so taps during an ordinary
  // attack are ignored until the fish has finished growing.
  if (!allowTouch) return;
  engine::Input& input = engine().input();
  engine::Vec2 screen;
  if (input.phoneControls() && input.touchCount() > 0) {
    screen = input.GetTouch(0).position;
  } else if (input.phoneControls() ? input.GetMouseButton(0) : input.GetMouseButtonDown(0)) {
    // With the phone controls on a desktop, the held mouse button stands in for the finger.
    screen = input.mousePosition();
  } else {
    return;
  }
  engine::Camera* camera = cam ? cam.get() : engine::Camera::main(engine());
  if (!camera) return;
  engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  engine::Physics2D& physics = engine().physics();
  engine::Collider2D* tapped = physics.OverlapPoint(world.xy());
  if (!tapped) return;
  enemyStat = tapped->GetComponentInParent<EnemyStat>();
  if (!enemyStat) return;
  // The line from the player to the enemy's centre must meet the tapped collider first. Another
  // collider on enemyLayer standing nearer in the way blocks the attack, and the tap has no
  // further effect.
  engine::RaycastHit2D hit = physics.Linecast(transform().position().xy(),
                                              enemyStat->transform().position().xy(), enemyLayer);
  if (hit.collider == tapped) Focus(*enemyStat);
}

void PlayerController::Focus(EnemyStat& enemy) {
  // Until the levels tutorial is done, only enemies in columns 0 and 1 of rows 0 and 1 can be
  // picked. The return comes before allowTouch is cleared, so the player can tap again straight
  // away.
  if (engine().store().GetInt(Constants::levelsTutPref) == 0 &&
      (enemy.columnNum >= 2 || enemy.rowNum >= 2))
    return;
  allowTouch = false;
  float s = EnemyGenerator::instance ? EnemyGenerator::instance->scaleFactor : 0.0f;
  // The size follows from the enemy's column alone, not from the present scale: with a scaleFactor
  // of 0.1, column 3 gives 1.3.
  float grown = 1 + s * static_cast<float>(enemy.columnNum);
  newSize = {grown, grown, grown};
  if (playerStats) playerStats->lastEnemy = &enemy;
  enemy.isFocus = true;
  auto* enemyController = enemy.GetComponent<CharacterController>();
  engine::Animator* enemyAnimator = enemyController && enemyController->animator
                                        ? enemyController->animator.get()
                                        : enemy.GetComponentInChildren<engine::Animator>(true);
  if (enemyAnimator) enemyAnimator->SetEnabled(true);
  targetPosition = enemy.transform().position();
  defaultRot = false;
  if (enemyController) {
    enemyController->targetPosition = transform().position();
    enemyController->defaultRot = false;
  }
  // Going back to an earlier column must not lower the record: after column 4, an enemy from
  // column 2 leaves it at 4.
  PlayerStat::currentColumnNum = std::max(*PlayerStat::currentColumnNum, enemy.columnNum);
  if (enemy.CompareTag("Boss")) {
    bossEat = true;
    if (GameManager::instance && GameManager::instance->camFollow)
      GameManager::instance->camFollow->offset = {0, 0, -1};
    // A boss's own scale replaces the column's size. IncreaseSize skips its usual growth while
    // bossEat is set and leaves this one to BossSize.
    newSize = enemy.transform().localScale();
  }
}

void PlayerController::ArenaInput() {
  engine::Input& input = engine().input();
  if (input.phoneControls()) {
    moveX = playerMovement ? playerMovement->Horizontal() : 0.0f;
    moveY = playerMovement ? playerMovement->Vertical() : 0.0f;
  } else {
    moveX = input.GetAxis("Horizontal");
    moveY = input.GetAxis("Vertical");
    // Without the phone controls the speed is chosen anew each frame from the held key; the phone
    // branch leaves it alone.
    if (input.GetKey(engine::Key::Space))
      BoostSpeed();
    else
      NormalSpeed();
  }
  // This is a direction, not a place. Zero means no input, and RotationStep then keeps the present
  // heading.
  targetPosition = {moveX, moveY, 0};
  if (!IsSwordMode(MenuManager::modeSelected)) {
    // animationLoop remembers what the animator was last told, so SetBool is called only when the
    // fish starts or stops.
    if (inputMagnitude > 0 && !animationLoop) {
      animationLoop = true;
      if (animator) animator->SetBool("loop", true);
    } else if (inputMagnitude <= 0 && animationLoop) {
      animationLoop = false;
      if (animator) animator->SetBool("loop", false);
    }
  }
}

// ---- per-frame movement ----------------------------------------------------------------

void PlayerController::MovementStep() {
  if (!move) return;
  engine::Vec3 position = transform().position();
  if (MenuManager::modeSelected == Modes::Tap) {
    if (engine::Vec3::Distance(position, targetPosition) > 0.1f) TapMove();
    return;
  }
  if (!rb || !gfx) return;
  // One fixed step's length per frame, as the arena's speeds are tuned to it.
  float step = engine().time().fixedDeltaTime * inputMagnitude * currentMoveSpeed;
  // The fish swims where its body points, not where the stick points, so it follows a curve while
  // RotationStep turns it. With a fixed step of 0.02 s, full input and speed 5, it moves 0.1
  // units.
  rb->MovePosition(position.xy() + gfx->right().xy() * step);
}

void PlayerController::RotationStep() {
  if (!gfx) return;
  float dt = engine().time().deltaTime;
  if (IsArenaMode(MenuManager::modeSelected)) {
    if (targetPosition != engine::Vec3{}) {
      targetPosition = targetPosition.Normalized();
      // Tested again because normalising a very short vector can give zero, and atan2(0, 0) would
      // turn the fish to 0 degrees.
      if (targetPosition != engine::Vec3{}) {
        float angle = std::atan2(targetPosition.y, targetPosition.x) * engine::kRad2Deg;
        gfx->SetRotation(engine::Quat::RotateTowards(gfx->rotation(), engine::Quat::AroundZ(angle),
                                                     rotationSpeed * dt));
      }
    }
  } else {
    difference = (targetPosition - transform().position()).Normalized();
    // Focus clears defaultRot so the fish turns to its enemy, and Grow sets it so the fish levels
    // out. An enemy straight above gives a difference of (0, 1) and so 90 degrees.
    float angle = defaultRot ? 0.0f : std::atan2(difference.y, difference.x) * engine::kRad2Deg;
    targetRotation = {0, 0, angle};
    gfx->SetRotation(engine::Quat::Nlerp(gfx->rotation(), engine::Quat::Euler(targetRotation),
                                         rotationSpeed * dt));
  }
  Flip();
}

void PlayerController::TrailStep() {
  FishData* data = CurrentFishData();
  if (!data || !data->normalTrail) return;
  engine::ParticleSystem& trail = *data->normalTrail;
  if (engine::Vec3::Distance(transform().position(), targetPosition) > 2) {
    if (!trail.isPlaying()) trail.Play();
  } else if (trail.isPlaying()) {
    trail.Stop();
  }
}

void PlayerController::BoostMeterStep() {
  if (!boostSlider) return;
  engine::Slider& meter = *boostSlider;
  float dt = engine().time().deltaTime;
  if (boosting) {
    if (boostBtnImg) boostBtnImg->color = orignalColor;
    // Boosting drains 4 units a second, so 2 units last half a second; the refill runs at
    // boostReplenishSpeed and stops at the maximum.
    if (meter.value() > 0) meter.SetValue(meter.value() - 4 * dt);
  } else {
    if (boostBtnImg) boostBtnImg->color = semiColor;
    if (meter.value() < meter.maxValue) meter.SetValue(meter.value() + boostReplenishSpeed * dt);
  }
  // Checked after the drain, so the boost ends in the same frame that empties the meter.
  if (meter.value() <= 0) NormalSpeed();
}

// ---- Tap growth ------------------------------------------------------------------------

void PlayerController::Grow() {
  // The sequence works with the newSize and bossEat that Focus left, so an enemy has to be focused
  // before this is called.
  defaultRot = true;
  engine::SetActive(upgradeParticles, true);
  StartSequence(IncreaseSize());
}

// Grows to 5% past newSize, then shrinks back at scaleSpeed, comparing x only. For a newSize of
// 1.3 it climbs to at least 1.365 and then falls to 1.3 or just under. Steps depend on frame time
// and rarely land exactly, so the last line sets the exact size.
engine::Sequence PlayerController::Overshoot(float growSpeed) {
  engine::Transform& t = transform();
  if (growSpeed > 0 && scaleSpeed > 0) {
    while (t.localScale().x < newSize.x * 1.05f) {
      t.SetLocalScale(t.localScale() +
                      engine::Vec3::One() * (growSpeed * engine().time().deltaTime));
      co_await engine::NextFrame();
    }
    while (t.localScale().x > newSize.x) {
      t.SetLocalScale(t.localScale() -
                      engine::Vec3::One() * (scaleSpeed * engine().time().deltaTime));
      co_await engine::NextFrame();
    }
  }
  // A speed of zero would never arrive: the size is then set at once.
  t.SetLocalScale(newSize);
}

engine::Sequence PlayerController::IncreaseSize() {
  // The slowdown adds up over growths: a speed of 5 becomes 4 after one and 3.2 after two.
  moveSpeed /= 1.25f;
  if (!bossEat) {
    // An enemy from an earlier column can give a newSize below the present scale. The fish does
    // not shrink then; it only waits the same half second.
    if (transform().localScale().x >= newSize.x) {
      co_await engine::WaitSeconds(0.5f);
    } else {
      co_await Overshoot(scaleSpeed);
      co_await engine::WaitSeconds(0.5f);
    }
  }
  engine::SetActive(upgradeParticles, false);
  if (AdsManager::deviceCaliber != DeviceCaliber::lowDevice) {
    co_await ConvertToRandomFish();
  } else if (bossEat) {
    co_await BossSize();
  } else {
    co_await engine::WaitSeconds(1.0f);
    allowTouch = true;
  }
}

engine::Sequence PlayerController::ConvertToRandomFish() {
  DatabaseManager* db = DatabaseManager::Instance(engine());
  int count = db && db->data ? static_cast<int>(db->data->fishList.size()) : 0;
  // With a single fish, the draw below could only give lastFishIndex again and its loop would not
  // end.
  if (count < 2) {
    // No other fish to become: the attack ends as on a weak device.
    spdlog::warn("player fish: the catalogue has {} fish, none to change into", count);
    if (bossEat) {
      co_await BossSize();
    } else {
      co_await engine::WaitSeconds(1.0f);
      allowTouch = true;
    }
    co_return;
  }
  do {
    fishIndex = engine().random().Range(0, count);
  } while (fishIndex == lastFishIndex);
  lastFishIndex = fishIndex;
  if (bossEat) {
    co_await engine::WaitSeconds(1.0f);
    // Only the body below the fish is replaced. The growth scales the fish's own transform, so the
    // swap does not disturb it, and the new body is the one seen growing.
    ChangeFish(db->GetFishData(fishIndex).bodyTemplate);
    co_await BossSize();
    co_return;
  }
  // The effect is switched on before the swap and stays for a second after it; touch returns only
  // once it is off.
  engine::SetActive(transformationParticles, true);
  PlayerSounds* sounds = selfStats && selfStats->playerSounds
                             ? selfStats->playerSounds.get()
                             : GetComponentInChildren<PlayerSounds>(true);
  if (sounds) sounds->TransformSound();
  ChangeFish(db->GetFishData(fishIndex).bodyTemplate);
  co_await engine::WaitSeconds(1.0f);
  engine::SetActive(transformationParticles, false);
  allowTouch = true;
}

engine::Sequence PlayerController::BossSize() {
  // Growth runs at twice scaleSpeed, but settling back uses the plain speed. Touch is not switched
  // on again here, unlike at the end of an ordinary growth.
  co_await Overshoot(scaleSpeed * 2);
}

}  // namespace deepfin
