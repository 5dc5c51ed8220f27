#include <spdlog/spdlog.h>

#include <algorithm>

#include "arena/CharacterController.h"
#include "arena/EnemyStat.h"
#include "arena/PlayerController.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"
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

engine::Template MadeBy(const engine::GameObject* o) {
  return o ? o->sourceTemplate() : nullptr;
}

// What the player's fish wears now: body, crown and sword templates (none for a missing part).
struct Look {
  engine::Template body, crown, sword;
};

Look PlayerLook() {
  const PlayerController* pc = GameManager::playerController.get();
  if (!pc) return {};
  const Sword* sword = pc->WornSword();
  return {pc->gfx ? MadeBy(&pc->gfx->gameObject()) : nullptr, MadeBy(pc->WornCrown()),
          sword ? MadeBy(&sword->gameObject()) : nullptr};
}

}  // namespace

void EnemyStat::Start() {
  CommonStart();
  const Modes mode = MenuManager::modeSelected;
  if (!IsArenaMode(mode)) return;  // the level grid sets the levels of Tap enemies

  FishData* data =
      controller ? controller->CurrentFishData() : GetComponentInChildren<FishData>(true);
  DatabaseManager* db = DatabaseManager::Instance(engine());
  if (data && db && db->data) {
    try {
      // A random sword (sword modes) and crown. An enemy never wears exactly the player's body,
      // crown and sword together, or the player could not tell itself apart: such a draw takes
      // the next crown (or, with a single crown, the next sword).
      const bool swords = IsSwordMode(mode);
      const int crownCount = static_cast<int>(db->data->crownList.size());
      const int swordCount = static_cast<int>(db->data->swordList.size());
      engine::Random& r = engine().random();
      int swordIndex = swords ? r.Range(0, std::max(1, swordCount)) : -1;
      int crownIndex = r.Range(0, std::max(1, crownCount));
      const Look player = PlayerLook();
      const engine::Template body = MadeBy(&data->gameObject());
      if (player.body && body == player.body && player.crown == db->GetCrown(crownIndex) &&
          (!swords || player.sword == db->GetSword(swordIndex))) {
        if (crownCount > 1)
          crownIndex = (crownIndex + 1) % crownCount;
        else if (swords && swordCount > 1)
          swordIndex = (swordIndex + 1) % swordCount;
      }
      if (swords) {
        if (engine::GameObject* s =
                Hang(engine(), db->GetSword(swordIndex), data->swordPosition, *data))
          currentSword = s->GetComponentInChildren<Sword>(true);
      }
      if (engine::GameObject* c =
              Hang(engine(), db->GetCrown(crownIndex), data->crownPosition, *data))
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
