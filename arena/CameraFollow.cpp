#include "arena/CameraFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "menu/MenuManager.h"

namespace deepfin {

void CameraFollow::Start() {
  StartSequence(TakePlayer());
}

engine::Sequence CameraFollow::TakePlayer() {
  co_await engine::WaitSeconds(0.1f);
  if (!IsArenaMode(MenuManager::modeSelected)) co_return;
  if (engine::GameObject* player = engine().FindWithTag("Player")) target = &player->transform();
}

void CameraFollow::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t || !IsArenaMode(MenuManager::modeSelected)) return;
  const engine::Vec3 p = t->position();
  transform().SetPosition({p.x, p.y, transform().position().z});
}

}  // namespace deepfin
