/*
 * Turns three fixed tables of looks into the game's catalogue of fish, crowns and swords. Each
 * look yields sprites and a template whose builder holds those sprites by value and sets up a
 * fresh game object for each copy made. BuildDatabase gathers the templates in table order,
 * CatalogueDatabase keeps that one result for the whole process, and RegisterCatalogue hands its
 * address to the DatabaseManager template and then checks it. Icons and names come from the same
 * tables by the same index, so a table entry, its template, its icon and its name stay together
 * only while the order is left alone.
 */
#include "scenes/Catalogue.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/Layers.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Paint.h"
#include "engine/render/ParticleField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/FishData.h"
#include "scenes/CatalogueArt.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::GameObject;

// Index 14 exists only in a list of at least 15 entries. The table below holds 18, and its entry
// 14 is Royal.
constexpr std::size_t kMinimumFish = 15;  // fish 14 is the results screen's reward

using art::CrownLook;
using art::CrownSprite;
using art::Dorsal;
using art::FishLook;
using art::FishSprite;
using art::HeadSprite;
using art::Pattern;
using art::Rgb;
using art::SwordLook;
using art::SwordSprite;
using art::Tail;
using engine::Paint::Mix;
using engine::Paint::WithAlpha;

// ---- the looks, in their fixed order -----------------------------------------------------

const std::vector<FishLook>& FishLooks() {
  // Append only: the index is the fish's identity in every profile.
  static const std::vector<FishLook> looks = {
      {"Sunny",
       Rgb(255, 140, 40),
       Rgb(255, 220, 120),
       Rgb(255, 110, 30),
       {},
       1,
       1,
       Tail::Fork,
       Dorsal::Low,
       Pattern::None,
       0},
      {"Azure", Rgb(40, 110, 220), Rgb(170, 220, 255), Rgb(30, 80, 190), Rgb(230, 245, 255), 1.05f,
       0.95f, Tail::Round, Dorsal::Low, Pattern::Stripes, 3},
      {"Mint", Rgb(40, 190, 150), Rgb(200, 255, 220), Rgb(20, 150, 130), Rgb(250, 255, 210), 0.95f,
       1.05f, Tail::Fan, Dorsal::Tall, Pattern::Spots, 6},
      {"Coral", Rgb(255, 110, 30), Rgb(255, 170, 80), Rgb(240, 90, 20), Rgb(255, 255, 255), 0.9f,
       1.1f, Tail::Round, Dorsal::Low, Pattern::Bands, 3},
      {"Violet",
       Rgb(130, 60, 200),
       Rgb(220, 170, 255),
       Rgb(90, 30, 160),
       {},
       1.1f,
       0.9f,
       Tail::Fork,
       Dorsal::Sail,
       Pattern::None,
       0},
      {"Lemon", Rgb(250, 220, 40), Rgb(255, 250, 170), Rgb(240, 180, 20), Rgb(40, 40, 50), 0.85f,
       1.3f, Tail::Round, Dorsal::Tall, Pattern::Bands, 1},
      {"Crimson", Rgb(200, 30, 50), Rgb(255, 140, 140), Rgb(160, 20, 40), Rgb(255, 210, 90), 1.15f,
       0.85f, Tail::Crescent, Dorsal::Tall, Pattern::Line, 0},
      {"Tiger", Rgb(245, 160, 30), Rgb(255, 225, 150), Rgb(220, 120, 20), Rgb(40, 25, 20), 1.1f, 1,
       Tail::Fork, Dorsal::Low, Pattern::Stripes, 5},
      {"Frost", Rgb(200, 235, 255), Rgb(255, 255, 255), Rgb(140, 200, 240), Rgb(70, 140, 220), 1, 1,
       Tail::Fan, Dorsal::Low, Pattern::Spots, 7},
      {"Ember", Rgb(150, 20, 20), Rgb(255, 130, 40), Rgb(255, 90, 20), Rgb(255, 210, 80), 1, 1.05f,
       Tail::Fork, Dorsal::Sail, Pattern::Dots, 0},
      {"Lagoon", Rgb(20, 170, 190), Rgb(190, 250, 240), Rgb(250, 210, 40), Rgb(250, 230, 90), 1.05f,
       1, Tail::Crescent, Dorsal::Low, Pattern::Line, 0},
      {"Shadow", Rgb(45, 50, 65), Rgb(110, 120, 140), Rgb(30, 35, 45), Rgb(60, 230, 250), 1.2f,
       0.85f, Tail::Crescent, Dorsal::Tall, Pattern::Line, 0},
      {"Rose", Rgb(250, 120, 170), Rgb(255, 210, 230), Rgb(230, 80, 140), Rgb(255, 255, 255), 0.95f,
       1.1f, Tail::Fan, Dorsal::Sail, Pattern::Spots, 5},
      {"Jade", Rgb(20, 120, 70), Rgb(140, 220, 150), Rgb(10, 90, 60), Rgb(240, 210, 90), 1.1f,
       0.95f, Tail::Fork, Dorsal::Tall, Pattern::Stripes, 4},
      {"Royal", Rgb(255, 200, 40), Rgb(255, 245, 180), Rgb(120, 40, 180), Rgb(150, 60, 220), 1.1f,
       1.05f, Tail::Fork, Dorsal::Sail, Pattern::Spots, 4},
      {"Abyss", Rgb(20, 30, 90), Rgb(60, 80, 160), Rgb(15, 20, 70), Rgb(90, 250, 255), 1.15f, 0.95f,
       Tail::Fork, Dorsal::Low, Pattern::Dots, 0},
      {"Puffer", Rgb(220, 190, 110), Rgb(255, 250, 225), Rgb(200, 160, 80), Rgb(110, 80, 40), 0.75f,
       1.4f, Tail::Fan, Dorsal::Low, Pattern::Spots, 8},
      {"Marlin", Rgb(30, 70, 150), Rgb(220, 230, 245), Rgb(20, 50, 120), Rgb(120, 200, 255), 1.25f,
       0.8f, Tail::Crescent, Dorsal::Sail, Pattern::Stripes, 6},
  };
  // The vector is filled once and never changed afterwards, so the pointers FishLookAt gives out
  // into it stay valid.
  return looks;
}

// Table order decides the index in crownList, CrownIcon and CrownName alike: 2 is Rose in all
// three. The last two values are the number of points and whether a ball sits on each tip, so Gold
// has 5 points with balls and Ice has 7 bare ones.
const std::vector<CrownLook>& CrownLooks() {
  static const std::vector<CrownLook> looks = {
      {"Gold", Rgb(250, 200, 50), Rgb(220, 30, 60), 5, true},
      {"Silver", Rgb(210, 215, 225), Rgb(60, 120, 240), 5, true},
      {"Rose", Rgb(240, 170, 150), Rgb(250, 250, 250), 3, true},
      {"Emerald", Rgb(250, 200, 50), Rgb(30, 200, 100), 3, false},
      {"Ruby", Rgb(200, 40, 60), Rgb(255, 220, 90), 5, false},
      {"Ice", Rgb(190, 235, 255), Rgb(120, 220, 255), 7, false},
      {"Obsidian", Rgb(60, 55, 75), Rgb(190, 60, 255), 5, true},
      {"Sun", Rgb(255, 150, 30), Rgb(255, 250, 140), 7, true},
  };
  return looks;
}

// The last two values are the blade's length and its half width. They feed both the picture and
// the collider in SwordTemplate, so changing one here changes the sword's reach in fights as well
// as its appearance.
const std::vector<SwordLook>& SwordLooks() {
  static const std::vector<SwordLook> looks = {
      {"Steel", Rgb(200, 210, 220), Rgb(110, 70, 40), Rgb(170, 140, 60), 1.05f, 0.06f},
      {"Golden", Rgb(250, 210, 80), Rgb(120, 30, 30), Rgb(250, 230, 140), 1.05f, 0.065f},
      {"Rapier", Rgb(225, 230, 240), Rgb(40, 40, 50), Rgb(200, 200, 210), 1.15f, 0.035f},
      {"Broad", Rgb(170, 180, 190), Rgb(70, 50, 40), Rgb(120, 120, 130), 0.95f, 0.09f},
      {"Crystal", Rgb(150, 230, 255), Rgb(60, 90, 160), Rgb(200, 240, 255), 1.1f, 0.06f},
      {"Obsidian", Rgb(70, 60, 90), Rgb(30, 25, 35), Rgb(180, 60, 240), 1.05f, 0.07f},
      {"Coral", Rgb(255, 130, 110), Rgb(250, 240, 220), Rgb(240, 90, 80), 1.0f, 0.06f},
      {"Emerald", Rgb(60, 210, 120), Rgb(40, 60, 40), Rgb(250, 210, 70), 1.1f, 0.055f},
  };
  return looks;
}

// ---- templates -------------------------------------------------------------------------

engine::Template FishHeadTemplate(const FishLook& look) {
  engine::Sprite sprite = HeadSprite(look);
  return engine::MakeTemplate(std::string("Head_") + look.name, [sprite](GameObject& o) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    // The head is sorted above the body (1) and above crowns and swords (3).
    r->sortingOrder = 4;
  });
}

// Builds the body with its head template, two trails and two attachment points. The builder runs
// for each copy, so the pointers it stores in FishData lead to that copy's own children and are
// not shared between fish.
engine::Template FishBodyTemplate(int index, const FishLook& look) {
  engine::Sprite sprite = FishSprite(look);
  engine::Template head = FishHeadTemplate(look);
  const Color trail = WithAlpha(Mix(look.fin, Color{1, 1, 1, 1}, 0.4f), 0.55f);
  const Color turbo = WithAlpha(Mix(look.fin, Rgb(255, 250, 200), 0.6f), 0.85f);
  // These radii are the clamped ones the picture is painted with. Taking length and height
  // straight from the look would misplace the crown and sword on a fish beyond the clamp.
  const engine::Vec2 body = art::FishBodyRadii(look);
  const float rx = body.x, ry = body.y;
  return engine::MakeTemplate(std::string("Fish_") + look.name, [=](GameObject& o) {
    engine::Engine& e = o.engine();
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = 1;
    o.AddComponent<engine::Animator>();
    auto* data = o.AddComponent<FishData>();
    // The index is written into the body itself, and CheckCatalogue later compares it with the
    // entry's place in the list.
    data->fishID = index;
    data->fishHead = head;

    GameObject* normal = e.CreateObject("NormalTrail", &o);
    // Both trails start near the rear of the tail, which the art draws out to about x = -0.97.
    normal->transform().SetLocalPosition({-0.85f, 0, 0});
    auto* ps = normal->AddComponent<engine::ParticleSystem>();
    ps->color = trail;
    ps->rate = 18;
    ps->size = 0.12f;
    data->normalTrail = ps;

    GameObject* fast = e.CreateObject("TurboTrail", &o);
    fast->transform().SetLocalPosition({-0.85f, 0, 0});
    auto* fastPs = fast->AddComponent<engine::ParticleSystem>();
    fastPs->playOnAwake = true;
    fastPs->color = turbo;
    fastPs->rate = 60;
    fastPs->size = 0.2f;
    fastPs->lifetime = 0.4f;
    // A new fish starts with the turbo trail switched off, while the normal trail's object stays
    // active.
    fast->SetActive(false);
    data->turboTrail = fast;
    // Both trails' room is made with the fish: the turbo trail is first switched on mid-match.
    e.particles().Reserve(*ps);
    e.particles().Reserve(*fastPs);

    GameObject* crown = e.CreateObject("CrownPosition", &o);
    // The 0.1 repeats the body centre's x in CatalogueArt's ShapeOf, so the two must change
    // together. For Sunny, with radii 0.62 and 0.34, the crown sits at (0.317, 0.46), just above
    // the back.
    crown->transform().SetLocalPosition({0.1f + rx * 0.35f, ry + 0.12f, 0});
    data->crownPosition = &crown->transform();
    GameObject* sword = e.CreateObject("SwordPosition", &o);
    // For Sunny this gives (0.441, -0.119): ahead of the centre and a little below the midline,
    // still inside the body.
    sword->transform().SetLocalPosition({0.1f + rx * 0.55f, -ry * 0.35f, 0});
    data->swordPosition = &sword->transform();
  });
}

engine::Template CrownTemplate(const CrownLook& look) {
  engine::Sprite sprite = CrownSprite(look);
  return engine::MakeTemplate(std::string("Crown_") + look.name, [sprite](GameObject& o) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = 3;
  });
}

// Builds a sword with both of its pictures prepared in advance. The renderer starts on the plain
// one, and the Sword component receives the renderer and the upgraded sprite together.
engine::Template SwordTemplate(const SwordLook& look) {
  engine::Sprite sprite = SwordSprite(look, false);
  engine::Sprite upgraded = SwordSprite(look, true);
  // This is the x of the blade's tip, not its length: the art starts the blade 0.1 to the right of
  // the origin. Steel, 1.05 long, ends at 1.15.
  const float length = look.length + 0.1f;
  return engine::MakeTemplate(std::string("Sword_") + look.name, [=](GameObject& o) {
    o.SetLayer(Layers::Sword);
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = 3;
    auto* sword = o.AddComponent<Sword>();
    sword->spriteRenderer = r;
    sword->upgradedSprite = upgraded;
    auto* c = o.AddComponent<engine::BoxCollider2D>();
    c->SetTrigger(true);
    // The blade only: the hilt stays out of fights.
    c->SetSize({length - 0.1f, std::max(look.width * 2, 0.12f)});
    // The box is centred halfway along the blade. For Steel that is 0.1 + 0.525 = 0.625, so it
    // covers x from 0.1 to 1.15, matching the painted blade. Its height is the full blade width
    // but at least 0.12, which raises the Rapier's 0.07 to 0.12.
    c->SetOffset({0.1f + (length - 0.1f) * 0.5f, 0});
    // The level-up flash: sparks along the blade, shown by the sword when it levels up.
    GameObject* fx = o.engine().CreateObject("UpgradeEffect", &o);
    // The same midpoint as the collider's offset; move both if the blade's start changes.
    fx->transform().SetLocalPosition({0.1f + (length - 0.1f) * 0.5f, 0, 0});
    auto* sparks = fx->AddComponent<engine::ParticleSystem>();
    sparks->playOnAwake = true;
    sparks->color = engine::Color::FromRgba8(255, 230, 120);
    sparks->rate = 60;
    sparks->size = 0.12f;
    fx->SetActive(false);
  });
}

Database BuildDatabase() {
  Database db;
  const auto& fish = FishLooks();
  // One loop supplies both the place in the list and the fishID, which is what keeps the two
  // equal. Every fish uses the same animator name.
  for (std::size_t i = 0; i < fish.size(); ++i)
    db.fishList.push_back({FishBodyTemplate(static_cast<int>(i), fish[i]), "FishAnimator"});
  for (const CrownLook& c : CrownLooks()) db.crownList.push_back(CrownTemplate(c));
  for (const SwordLook& s : SwordLooks()) db.swordList.push_back(SwordTemplate(s));
  return db;
}

// Builds one copy of `t` and hands it to `inspect`, then removes it.
template <typename F>
auto Inspect(engine::Engine& e, const engine::Template& t, F inspect) {
  GameObject* o = e.Instantiate(t);
  // The result is computed before the copy is destroyed, so `inspect` must return a plain value
  // and not a pointer into the object. It must also cope with a null object.
  auto result = inspect(o);
  if (o) e.DestroyImmediate(o);
  return result;
}

}  // namespace

namespace {

// The list of sprites is a static of each template instantiation. FishIcon, CrownIcon and
// SwordIcon pass lambdas of different types, so each gets its own list. The first call makes the
// whole list, and later calls of that instantiation ignore `looks`, so one instantiation must not
// be used with two tables.
template <typename Look, typename Paint>
engine::Sprite IconOf(const std::vector<Look>& looks, int index, Paint paint) {
  static const std::vector<engine::Sprite> made = [&] {
    std::vector<engine::Sprite> v;
    for (const Look& l : looks) v.push_back(paint(l));
    return v;
  }();
  // With 8 crowns, indices 0 to 7 give a sprite, while -1 and 8 give null.
  if (index < 0 || static_cast<std::size_t>(index) >= made.size()) return nullptr;
  return made[static_cast<std::size_t>(index)];
}

}  // namespace

engine::Sprite FishIcon(int index) {
  return IconOf(FishLooks(), index, [](const FishLook& l) { return FishSprite(l); });
}

engine::Sprite CrownIcon(int index) {
  return IconOf(CrownLooks(), index, [](const CrownLook& l) { return CrownSprite(l); });
}

// Shows the plain sword, the same look a new sword starts with, and not the upgraded one.
engine::Sprite SwordIcon(int index) {
  return IconOf(SwordLooks(), index, [](const SwordLook& l) { return SwordSprite(l, false); });
}

namespace {

// The returned text belongs to the look table, so callers must not free it, and they must handle
// null for an index outside the list.
template <typename Look>
const char* NameOf(const std::vector<Look>& looks, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= looks.size()) return nullptr;
  return looks[static_cast<std::size_t>(index)].name;
}

}  // namespace

const char* FishName(int index) {
  return NameOf(FishLooks(), index);
}

const art::FishLook* FishLookAt(int index) {
  const auto& looks = FishLooks();
  if (index < 0 || static_cast<std::size_t>(index) >= looks.size()) return nullptr;
  return &looks[static_cast<std::size_t>(index)];
}

const char* CrownName(int index) {
  return NameOf(CrownLooks(), index);
}

const char* SwordName(int index) {
  return NameOf(SwordLooks(), index);
}

// Every call returns the same object, so its address can be kept, as RegisterCatalogue does.
const Database& CatalogueDatabase() {
  static const Database db = BuildDatabase();
  return db;
}

// Checks sizes first, then fish, crowns and swords in list order, and stops at the first fault;
// later faults show up only once the earlier one is gone. Fish and swords are really built on the
// engine, since their components exist only after the template's builder has run.
std::string CheckCatalogue(engine::Engine& e, const Database& db) {
  if (db.fishList.size() < kMinimumFish)
    return "the catalogue has " + std::to_string(db.fishList.size()) + " fish; it needs at least " +
           std::to_string(kMinimumFish);
  if (db.crownList.empty()) return "the catalogue has no crown";
  if (db.swordList.empty()) return "the catalogue has no sword";
  for (std::size_t i = 0; i < db.fishList.size(); ++i) {
    const engine::Template& t = db.fishList[i].bodyTemplate;
    if (!t) return "fish " + std::to_string(i) + " has no body template";
    // A copy that failed to build counts as one without fish data, so it is reported here instead
    // of being dereferenced.
    std::string fault = Inspect(e, t, [i](GameObject* o) -> std::string {
      FishData* data = o ? o->GetComponentInChildren<FishData>(true) : nullptr;
      if (!data) return "the body of fish " + std::to_string(i) + " carries no fish data";
      if (data->fishID != static_cast<int>(i))
        return "the body of fish " + std::to_string(i) + " says it is fish " +
               std::to_string(data->fishID);
      return {};
    });
    if (!fault.empty()) return fault;
  }
  // Crowns are only tested for having a template; none is built, because no component is required
  // of them.
  for (std::size_t i = 0; i < db.crownList.size(); ++i)
    if (!db.crownList[i]) return "crown " + std::to_string(i) + " has no template";
  for (std::size_t i = 0; i < db.swordList.size(); ++i) {
    const engine::Template& t = db.swordList[i];
    if (!t) return "sword " + std::to_string(i) + " has no template";
    bool armed = Inspect(
        e, t, [](GameObject* o) { return o && o->GetComponentInChildren<Sword>(true) != nullptr; });
    if (!armed) return "sword " + std::to_string(i) + " carries no sword behaviour";
  }
  return {};
}

// The template is registered even when the check fails. The fault is logged and returned, and it
// is the caller that has to stop the start-up.
std::string RegisterCatalogue(engine::Engine& e) {
  const Database* db = &CatalogueDatabase();
  e.resources().Register(engine::MakeTemplate("Managers/DatabaseManager", [db](GameObject& o) {
    // Each manager made from this template points at the one shared database; nothing is copied,
    // and the manager does not own it.
    o.AddComponent<DatabaseManager>()->data = db;
  }));
  std::string fault = CheckCatalogue(e, *db);
  if (!fault.empty()) spdlog::error("catalogue: {}", fault);
  return fault;
}

}  // namespace deepfin
