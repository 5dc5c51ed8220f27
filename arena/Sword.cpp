#include "arena/Sword.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "arena/CharacterController.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/FishData.h"

namespace deepfin {
namespace {

constexpr float kGrowthPerLevel = 0.05f;   // scale per axis, per level written
constexpr float kTrophyDepthStep = 0.01f;  // world units nearer the viewer per trophy

// The first particle system below `o` (depth first, inactive objects included) that can be
// shown and hidden without taking anything else with it: not on the sword's own object (that
// would hide the sword) and not one of the body's trails (hiding one would end it for good).
engine::ParticleSystem* SwordFindEffect(const engine::GameObject& o,
                                        const engine::GameObject& sword, const FishData* body) {
  for (const auto& child : o.children()) {
    if (child->destroyed()) continue;
    if (child.get() != &sword) {
      if (auto* ps = child->GetComponent<engine::ParticleSystem>()) {
        const bool trail =
            body && (ps == body->normalTrail.get() || child.get() == body->turboTrail.get());
        if (!trail) return ps;
      }
    }
    if (auto* ps = SwordFindEffect(*child, sword, body)) return ps;
  }
  return nullptr;
}

// The head template of the fish `victim` is wearing now; none when it has no body data.
engine::Template SwordVictimHead(Stats& victim) {
  FishData* data = victim.controller ? victim.controller->CurrentFishData() : nullptr;
  if (!data) data = victim.GetComponentInChildren<FishData>(true);
  return data ? data->fishHead : nullptr;
}

}  // namespace

void Sword::SetCurrentLevel(int value) {
  currentLevel = value;
  transform().SetLocalScale(transform().localScale() +
                            engine::Vec3::One() * (static_cast<float>(value) * kGrowthPerLevel));
}

void Sword::Start() {
  FindParts();
}

void Sword::FindParts() {
  engine::GameObject* parent = gameObject().parent();
  ownStats = parent ? parent->GetComponentInParent<Stats>() : nullptr;
  const engine::GameObject& searchRoot = parent ? *parent : gameObject();
  const FishData* body = parent ? parent->GetComponentInParent<FishData>() : nullptr;
  // Hung nowhere, a sword may still carry its own effect below it.
  engine::ParticleSystem* ps = SwordFindEffect(searchRoot, gameObject(), body);
  swordUpgradeParticles = ps ? &ps->gameObject() : nullptr;
}

void Sword::OnTriggerEnter(engine::Collider2D& other) {
  // A contact can reach a sword copied in this very frame, before its first-frame step.
  if (!ownStats) FindParts();
  Stats* own = ownStats.get();
  Stats* victim = other.gameObject().GetComponentInParent<Stats>();
  othersStats = victim;
  // Without a fish to carry it a sword fights nobody. A victim gone inactive died earlier in
  // this step (a second contact, another sword): it is not killed or counted twice.
  if (!own || !victim || victim == own || victim->immune || victim->IsDead()) return;
  // A fish out of play (spawning, reviving, or a player not yet steering) is harmless too:
  // a still player would otherwise collect kills from the enemies that swim into it.
  if (own->immune) return;
  if (!victim->gameObject().activeInHierarchy()) return;

  const int slot = std::clamp(currentLevel, 0, maxLevelForSwords);
  if (currentFishKilled < fishHeadCount[static_cast<std::size_t>(slot)]) {
    ++currentFishKilled;
    PlaceTrophy(*victim);
  } else if (currentLevel < maxLevelForSwords) {
    LevelUp();
  }

  if (own->isPlayer) {
    Stats::GainBoost(kBoostPerKill);
    PlayerStat* p = own->playerStat ? own->playerStat.get() : dynamic_cast<PlayerStat*>(own);
    if (p) p->EnemyKillCounter();
  } else if (own->controller) {
    own->controller->target = nullptr;
  }
  victim->Death();
}

void Sword::PlaceTrophy(Stats& victim) {
  engine::Template head = SwordVictimHead(victim);
  if (!head) {
    // The kill still counts towards the level-up; the blade just shows no head for it.
    spdlog::warn("sword: fish '{}' has no head template", victim.gameObject().name());
    return;
  }
  const engine::Transform& t = transform();
  const float n = static_cast<float>(currentFishKilled);
  const engine::Vec3 at =
      t.position() + t.right() * (offset * n) - t.forward() * (n * kTrophyDepthStep);
  if (engine::GameObject* copy = engine().Instantiate(head, at, t.rotation(), &gameObject()))
    spawnedHeads.push_back(copy);
}

void Sword::LevelUp() {
  currentFishKilled = 0;
  if (engine::GameObject* fx = swordUpgradeParticles.get()) {
    fx->SetActive(true);
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    // A second level-up within the flash shows the effect for the full time again.
    if (flashId_ != 0) StopSequence(flashId_);
    flashId_ = StartSequence(HideUpgradeEffect());
  }
  SetCurrentLevel(currentLevel + 1);
  for (auto& h : spawnedHeads)
    if (engine::GameObject* o = h.get()) engine().Destroy(o);
  spawnedHeads.clear();
  // Every level-up shows the upgraded picture, so a sword that a respawn set to a higher
  // level (without a level-up) still changes at its first level-up.
  if (engine::SpriteRenderer* r = spriteRenderer.get(); r && upgradedSprite)
    r->sprite = upgradedSprite;
}

engine::Sequence Sword::HideUpgradeEffect() {
  co_await engine::WaitSeconds(kUpgradeFlash);
  flashId_ = 0;
  engine::SetActive(swordUpgradeParticles, false);
}

void Sword::OnDisable() {
  if (flashId_ == 0) return;
  flashId_ = 0;
  engine::SetActive(swordUpgradeParticles, false);
}

}  // namespace deepfin
