#include "arena/CharacterController.h"

#include <cmath>
#include <functional>

#include "arena/PlayerController.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "profile/FishData.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

// Headings within this many degrees of straight up or down count as heading right, so
// rounding in the quaternion maths cannot flip a fish that points exactly along the vertical.
constexpr float kVerticalSlack = 1e-3f;

}  // namespace

FishData* CharacterController::CurrentFishData() {
  if (!currentFishData) currentFishData = GetComponentInChildren<FishData>(true);
  return currentFishData.get();
}

void CharacterController::SetCurrentFishData(FishData* data) {
  currentFishData = data;
}

void CharacterController::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  selfStats = GetComponent<Stats>();
  // A fish template that does not name its body gets the child that carries the fish data.
  if (!gfx)
    if (FishData* data = CurrentFishData(); data && &data->gameObject() != &gameObject())
      gfx = &data->transform();
}

void CharacterController::OnEnable() {
  move = true;
  FishData* data = CurrentFishData();
  if (AdsManager::deviceCaliber == DeviceCaliber::highDevice &&
      MenuManager::modeSelected != Modes::Tap && data && data->normalTrail)
    data->normalTrail->Play();
  targetPosition = transform().position();
  currentMoveSpeed = moveSpeed;
  if (AdsManager::deviceCaliber != DeviceCaliber::lowDevice) {
    engine::Engine& e = engine();
    // Also if the fish is inactive by then; never once it is destroyed.
    e.AtGameTime(e.time().time + 0.1, engine::LifetimeOf(this), [this] { SetAnimatorTrue(); });
  }
}

void CharacterController::OnDisable() {
  StopAllSequences();
}

void CharacterController::SetAnimatorTrue() {
  if (!IsIOMode(MenuManager::modeSelected)) return;
  if (!selfStats) selfStats = GetComponent<Stats>();
  if (animator) animator->SetBool("loop", true);
}

float CharacterController::HeadingDegrees(engine::Quat rotation) {
  // The z branch of Quat::EulerAngles, step for step, so the result is the same to the bit.
  const engine::Quat q = rotation.Normalized();
  const float sinx = 2 * (q.w * q.x - q.y * q.z);
  if (std::fabs(sinx) >= 0.99999f) return 0;
  float z =
      std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z)) * engine::kRad2Deg;
  z = std::fmod(z, 360.0f);
  if (z < 0) z += 360.0f;
  if (z >= 360.0f) z -= 360.0f;
  return z;
}

engine::Quat CharacterController::HeadingRotation(float degrees) {
  // Euler turns about y and then x, each the identity for 0 degrees, before the turn about z.
  // The product with the identity stays: it makes a negative zero positive.
  return engine::Quat::Identity() * engine::Quat::AngleAxis(degrees, {0, 0, 1});
}

void CharacterController::Flip() {
  if (engine::Transform* body = gfx.get()) Flip(*body);
}

bool CharacterController::HeadsLeft(engine::Quat rotation) {
  const engine::Quat& q = rotation;
  // The heading's cosine and the pole test of HeadingDegrees, both times the squared length,
  // so that no root is taken: the cosine's sign settles the answer, except within a few
  // hundredths of a degree of the vertical and near the pole, where the heading is worked out.
  const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  const float sinx = 2 * (q.w * q.x - q.y * q.z);
  const float cosz = q.w * q.w + q.y * q.y - q.x * q.x - q.z * q.z;
  if (n2 > 1e-12f && n2 < 1e12f && std::fabs(sinx) <= 0.9f * n2) {
    if (cosz > 1e-4f * n2) return false;  // 89.994 degrees at most
    if (cosz < -1e-3f * n2) return true;  // 90.057 degrees at least
  }
  float z = HeadingDegrees(rotation);
  if (z > 180) z -= 360;
  return z < -90 - kVerticalSlack || z > 90 + kVerticalSlack;
}

void CharacterController::Flip(engine::Transform& body) {
  const bool headsLeft = HeadsLeft(body.rotation());
  if (movingRight != headsLeft) return;
  movingRight = !headsLeft;
  engine::Vec3 s = body.localScale();
  s.y = std::fabs(s.y) * (movingRight ? 1.0f : -1.0f);
  body.SetLocalScale(s);
}

void CharacterController::TapMove() {
  engine::Transform& t = transform();
  t.SetPosition(engine::Vec3::MoveTowards(t.position(), targetPosition,
                                          moveSpeed * engine().time().deltaTime));
}

void CharacterController::BoostSpeed() {
  boosting = true;
  bool isPlayer = (selfStats && selfStats->isPlayer) ||
                  static_cast<CharacterController*>(GameManager::playerController.get()) == this;
  if (engine().input().desktop() && isPlayer) {
    // The desktop boost needs a full-enough meter; no meter counts as empty.
    PlayerController* player = GameManager::playerController.get();
    engine::Slider* meter = player ? player->boostSlider.get() : nullptr;
    if (!meter || meter->value() < 1) return;
  }
  currentMoveSpeed = moveSpeed * (isPlayer ? 1.5f : 1.2f);
  FishData* data = CurrentFishData();
  if (data && data->turboTrail && !data->turboTrail->activeSelf() &&
      AdsManager::deviceCaliber == DeviceCaliber::highDevice)
    data->turboTrail->SetActive(true);
}

void CharacterController::NormalSpeed() {
  boosting = false;
  currentMoveSpeed = moveSpeed;
  FishData* data = CurrentFishData();
  if (data && data->turboTrail && data->turboTrail->activeSelf())
    data->turboTrail->SetActive(false);
}

void CharacterController::GetBodyData() {
  currentFishData = GetComponentInChildren<FishData>(true);
  if (gfx)
    animator = gfx->gameObject().GetComponent<engine::Animator>();
  else
    animator = GetComponentInChildren<engine::Animator>(true);
}

}  // namespace deepfin
