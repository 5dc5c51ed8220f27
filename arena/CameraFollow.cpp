/*
 * Moves and sizes the match camera in LateUpdate, easing towards a target, an offset and a wanted
 * size. TakePlayer first records the placed height and depth, and the Tap camera holds still until
 * it has. While starting is set, ChangeTarget runs Preview, which clears the flag and calls
 * ChangeTarget again for the player.
 */
#include "arena/CameraFollow.h"

#include <spdlog/spdlog.h>

#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"

namespace deepfin {
namespace {

constexpr float kPlaceDelay = 0.1f;  // seconds of game time before the placement is read
constexpr engine::Vec3 kFollowOffset{4, 0, -1};
constexpr engine::Vec3 kPreviewOffset{-8, 0, -1};

engine::GameObject* CameraPlayerObject(const engine::Engine& e) {
  if (GameManager* gm = GameManager::instance.get())
    if (engine::GameObject* p = gm->player.get()) return p;
  if (PlayerController* pc = GameManager::playerController.get()) return &pc->gameObject();
  return e.FindWithTag("Player");
}

// Unclamped: with the default factors, column 3 gives 2.5 + 1 x 3 = 5.5, and the callers limit it
// to minSize and maxSize.
float CameraTapSize(const CameraFollow& f) {
  return f.baseSize + f.columnSizeFactor * static_cast<float>(PlayerStat::currentColumnNum);
}

}  // namespace

void CameraFollow::Awake() {
  cam = GetComponent<engine::Camera>();
}

void CameraFollow::Start() {
  StartSequence(TakePlayer());
}

engine::Sequence CameraFollow::TakePlayer() {
  co_await engine::WaitSeconds(kPlaceDelay);
  yPos = transform().position().y;
  zPos = transform().position().z;
  placed_ = true;
  if (!IsArenaMode(MenuManager::modeSelected)) co_return;
  if (engine::GameObject* player = CameraPlayerObject(engine())) target = &player->transform();
}

void CameraFollow::ChangeTarget(engine::Transform& t) {
  target = &t;
  offset = kFollowOffset;
  if (!starting) return;
  offset = kPreviewOffset;
  currentSize = engine::Clamp(CameraTapSize(*this), minSize, maxSize);
  // Two previews at once would both grow the size, and the older would end the newer one early.
  if (previewId_ != 0) StopSequence(previewId_);
  previewId_ = StartSequence(Preview());
}

engine::Sequence CameraFollow::Preview() {
  if (camSizeSpeed > 0) {
    // LateUpdate eases the size towards the same goal meanwhile, which may only approach it; the
    // fixed step makes the loop end. The camera is looked up again after each wait, as it may be
    // gone by then.
    for (engine::Camera* c = cam.get(); c && c->orthographicSize < currentSize; c = cam.get()) {
      c->orthographicSize += camSizeSpeed * engine().time().deltaTime;
      co_await engine::NextFrame();
    }
  } else if (engine::Camera* c = cam.get()) {
    c->orthographicSize = currentSize;  // it would never grow there
  }
  co_await engine::WaitSeconds(lastBossPause);
  previewId_ = 0;
  // Must be cleared before ChangeTarget below, which would otherwise open another preview.
  starting = false;
  // The count stood for the whole grid until now; at 1, LateUpdate shrinks the view to the first
  // column's size.
  PlayerStat::currentColumnNum = 1;
  if (MenuManager::modeSelected != Modes::Tap) co_return;

  BeginTapPlay();
  if (engine::GameObject* player = CameraPlayerObject(engine()))
    ChangeTarget(player->transform());
  else
    spdlog::warn("camera: no player to return to after the preview");
}

void CameraFollow::BeginTapPlay() {
  if (engine().store().GetInt(Constants::levelsTutPref) != 0) return;
  if (UiManager* ui = UiManager::instance.get()) engine::SetActive(ui->levelsTut_1, true);
  PlayerController* pc = GameManager::playerController.get();
  if (!pc)
    if (engine::GameObject* player = CameraPlayerObject(engine()))
      pc = player->GetComponent<PlayerController>();
  if (pc) pc->allowTouch = true;
}

void CameraFollow::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  const float dt = engine().time().deltaTime;
  const engine::Vec3 p = t->position();
  if (IsArenaMode(MenuManager::modeSelected)) {
    const float scale = t->lossyScale().x;
    // With the defaults, a fish of scale 2 gives 2.5 x 2 x 1 = 5; one below scale 1 still gets
    // baseSize.
    currentSize = engine::Clamp(baseSize * scale * playerSizeFactor, baseSize, maxSize);
    transform().SetPosition({p.x, p.y, placed_ ? zPos : transform().position().z});
  } else {
    // Until the placement is read the height is unknown; the camera holds still.
    if (!placed_) return;
    newPosition = {p.x + offset.x, yPos + offset.y, zPos + offset.z};
    if (!starting) currentSize = CameraTapSize(*this);
    currentSize = engine::Clamp(currentSize, minSize, maxSize);
    const engine::Vec3 now = transform().position();
    // At speed 3, a frame of 0.02 s closes 0.06 of the gap; the clamp keeps a long frame from
    // overshooting the goal.
    transform().SetPosition(now + (newPosition - now) * engine::Clamp01(camMoveSpeed * dt));
  }
  if (engine::Camera* c = cam.get())
    c->orthographicSize += (currentSize - c->orthographicSize) * engine::Clamp01(camSizeSpeed * dt);
}

}  // namespace deepfin
