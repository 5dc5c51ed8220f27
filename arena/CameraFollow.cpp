#include "arena/CameraFollow.h"

#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"

namespace deepfin {

void CameraFollow::Awake() {
  cam = GetComponent<engine::Camera>();
}

void CameraFollow::Start() {
  StartSequence(TakePlayer());
}

engine::Sequence CameraFollow::TakePlayer() {
  co_await engine::WaitSeconds(0.1f);
  yPos = transform().position().y;
  zPos = transform().position().z;
  placed_ = true;
  if (!IsArenaMode(MenuManager::modeSelected)) co_return;
  if (engine::GameObject* player = engine().FindWithTag("Player")) target = &player->transform();
}

void CameraFollow::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  const float dt = engine().time().deltaTime;
  const engine::Vec3 p = t->position();
  if (IsArenaMode(MenuManager::modeSelected)) {
    float scale = t->lossyScale().x;
    currentSize = engine::Clamp(baseSize * scale * playerSizeFactor, baseSize, maxSize);
    transform().SetPosition({p.x, p.y, transform().position().z});
  } else {
    if (!placed_) return;
    engine::Vec3 goal{p.x + offset.x, yPos + offset.y, zPos + offset.z};
    currentSize = engine::Clamp(
        baseSize + columnSizeFactor * static_cast<float>(PlayerStat::currentColumnNum), minSize,
        maxSize);
    engine::Vec3 now = transform().position();
    float k = engine::Clamp01(camMoveSpeed * dt);
    transform().SetPosition(now + (goal - now) * k);
  }
  if (engine::Camera* c = cam.get())
    c->orthographicSize += (currentSize - c->orthographicSize) * engine::Clamp01(camSizeSpeed * dt);
}

}  // namespace deepfin
