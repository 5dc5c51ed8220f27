/*
 * Builds on the bare fish helpers to give tests a sword catalogue and fish that can take part in
 * sword fights. AddSwordParts does the dressing for both routes: the catalogue's body template
 * calls it as a body is built, and DressForSwords calls it on a fish that already exists. EffectOf
 * looks under the same anchor by the same name, so the two must change together.
 */
#include "support/SwordHelpers.h"

#include "arena/Layers.h"
#include "arena/Stats.h"
#include "arena/Sword.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "support/SpineHelpers.h"

namespace deepfin::testing {
namespace {

constexpr const char* kEffectName = "UpgradeEffect";

engine::Sprite Picture(const char* name) {
  auto data = std::make_shared<engine::SpriteData>();
  data->name = name;
  return data;
}

// Made once, so each sword built from the catalogue shares the same picture and a test can compare
// sprites by pointer.
engine::Sprite PlainSwordPicture() {
  static const engine::Sprite s = Picture("SwordPlain");
  return s;
}

const engine::Template& HeadTemplate() {
  static const engine::Template t = engine::MakeTemplate(
      kTrophyName, [](engine::GameObject& o) { o.AddComponent<engine::SpriteRenderer>(); });
  return t;
}

// Safe to repeat: a head already set is kept, and an effect found under the anchor ends the
// function before a second one is made. A body without FishData is left alone, and one without a
// sword point uses itself as the anchor.
void AddSwordParts(engine::GameObject& body) {
  auto* data = body.GetComponent<FishData>();
  if (!data) return;
  if (!data->fishHead) data->fishHead = HeadTemplate();
  engine::GameObject* anchor = data->swordPosition ? &data->swordPosition->gameObject() : &body;
  if (anchor->FindChild(kEffectName)) return;
  engine::GameObject* fx = body.engine().CreateObject(kEffectName, anchor);
  fx->AddComponent<engine::ParticleSystem>();
  fx->SetActive(false);
}

const Database& SwordDatabase() {
  static const Database db = [] {
    Database d;
    d.fishList.push_back({engine::MakeTemplate("SwordFishBody",
                                               [](engine::GameObject& o) {
                                                 BuildBareBody(o);
                                                 AddSwordParts(o);
                                               }),
                          ""});
    d.crownList.push_back(engine::MakeTemplate("Crown", [](engine::GameObject&) {}));
    d.swordList.push_back(engine::MakeTemplate("Sword", [](engine::GameObject& o) {
      o.SetLayer(Layers::Sword);
      auto* r = o.AddComponent<engine::SpriteRenderer>();
      r->sprite = PlainSwordPicture();
      auto* s = o.AddComponent<Sword>();
      s->spriteRenderer = r;
      s->upgradedSprite = UpgradedSwordPicture();
      auto* c = o.AddComponent<engine::BoxCollider2D>();
      c->SetTrigger(true);
      // The box is 0.2 high and centred on the axis, so it spans -0.1 to 0.1 in y.
      c->SetSize({1.0f, 0.2f});  // the blade, from 0.1 to 1.1 along +x
      c->SetOffset({0.6f, 0});
    }));
    return d;
  }();
  return db;
}

}  // namespace

engine::Sprite UpgradedSwordPicture() {
  static const engine::Sprite s = Picture("SwordUpgraded");
  return s;
}

// Reuses a manager that is already there and only swaps its data pointer, so it works with or
// without an earlier InstallCatalogue. Bodies and swords made before the call stay as they were.
void InstallSwordCatalogue(engine::Engine& e) {
  DatabaseManager* db = DatabaseManager::instance.get();
  if (!db) {
    engine::Engine::ConstructionScope scope(e);
    db = e.CreateObject("DatabaseManager")->AddComponent<DatabaseManager>();
  }
  db->data = &SwordDatabase();
}

// Does nothing when the fish has no body yet.
void DressForSwords(Fish& f) {
  if (engine::GameObject* b = f.body()) AddSwordParts(*b);
}

Sword* SwordOf(const Fish& f) {
  return f.stats ? f.stats->currentSword.get() : nullptr;
}

// Null when the fish has no body, the body has no FishData, or no effect was placed.
engine::GameObject* EffectOf(const Fish& f) {
  engine::GameObject* b = f.body();
  auto* data = b ? b->GetComponent<FishData>() : nullptr;
  if (!data) return nullptr;
  engine::GameObject* anchor = data->swordPosition ? &data->swordPosition->gameObject() : b;
  return anchor->FindChild(kEffectName);
}

}  // namespace deepfin::testing
