#include <spdlog/spdlog.h>

#include "arena/CharacterController.h"
#include "arena/Stats.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "match/IndicatorOff.h"
#include "menu/MenuManager.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"

namespace deepfin {
namespace {

// A copy of `t` hung on `point`, or on the body itself when it has no such point.
engine::GameObject* Hang(engine::Engine& e, const engine::Template& t,
                         const engine::Ref<engine::Transform>& point, FishData& body) {
  return e.Instantiate(t, point ? &point->gameObject() : &body.gameObject());
}

}  // namespace

void EnemyStat::Start() {
  CommonStart();
  const Modes mode = MenuManager::modeSelected;
  if (!IsArenaMode(mode)) return;  // the level grid sets the levels of Tap enemies

  FishData* data =
      controller ? controller->CurrentFishData() : GetComponentInChildren<FishData>(true);
  DatabaseManager* db = DatabaseManager::Instance();
  if (data && db) {
    try {
      if (IsSwordMode(mode)) {
        if (engine::GameObject* s =
                Hang(engine(), db->ReturnRandomSword(), data->swordPosition, *data))
          currentSword = s->GetComponentInChildren<Sword>(true);
      }
      if (engine::GameObject* c =
              Hang(engine(), db->ReturnRandomCrown(), data->crownPosition, *data))
        currentCrown = c;
    } catch (const CatalogueIndexError& err) {
      spdlog::error("enemy equipment: {}", err.what());
    }
  }
  StartImmunity();
  engine::GameObject* body = controller && controller->gfx ? &controller->gfx->gameObject()
                             : data                        ? &data->gameObject()
                                                           : nullptr;
  if (body) indicatorOff = body->AddComponent<IndicatorOff>();
  const float p = static_cast<float>(MenuManager::playerLevel);
  SetLevel(engine().random().Range(p / 1.3f, p * 2));
}

}  // namespace deepfin
