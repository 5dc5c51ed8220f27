// The fish and pickups of a match: the player's fish, enemy, coin, gem, meat and dead-body
// templates.
#include <string>

#include "arena/CameraFollow.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyController.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/FixedJoystick.h"
#include "arena/FoodDetector.h"
#include "arena/Layers.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/EnemyLabel.h"
#include "match/GameManager.h"
#include "match/Indicator.h"
#include "match/TimerIO.h"
#include "match/Tutorial.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "presentation/AddRandomForceAtStart.h"
#include "presentation/FadeAndDestroy.h"
#include "presentation/FollowRotation.h"
#include "presentation/Moveable.h"
#include "presentation/PlayerSounds.h"
#include "presentation/RandomColor.h"
#include "presentation/VisibilitySwitch.h"
#include "presentation/Wenx_DissolveOverTime.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "profile/GlobalManager.h"
#include "scenes/Art.h"
#include "scenes/BotPilot.h"
#include "scenes/MatchParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A world-space level label above a fish.
engine::Text* AddLevelLabel(engine::Engine& e, GameObject* fish) {
  GameObject* o = e.CreateObject("Level", fish);
  o->transform().SetLocalPosition({0, 0.9f, 0});
  auto* t = o->AddComponent<engine::Text>();
  t->fontSize = 0.55f;  // world units when not on a canvas
  t->text = "0";
  return t;
}

// The shield hugs the fish along its length and turns with its body; the body is looked up each
// time the shield shows, as the player's changes when it grows into another fish.
GameObject* AddShield(engine::Engine& e, GameObject* fish) {
  GameObject* o = e.CreateObject("Shield", fish);
  o->transform().SetLocalScale({0.95f, 0.95f, 1});
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = ShieldSprite();
  r->color = Color::FromRgba8(150, 230, 255, 150);
  r->sortingOrder = 5;
  auto* follow = o->AddComponent<FollowRotation>();
  o->AddComponent<EnableAction>()->action = [fish, follow] {
    if (auto* c = fish->GetComponent<CharacterController>()) follow->target = c->gfx;
  };
  o->SetActive(false);
  return o;
}

// The player's own colour: no enemy label uses it (those are green or red).
constexpr Color kPlayerMark{1.0f, 0.8f, 0.25f, 1};

// Which fish is the player's: a soft gold ring around it and a chevron over its label (in the
// sword modes, where levels are not shown, over the place of the label). Children of the
// fish's root, so they grow with it and do not turn with the body.
void AddPlayerMarker(engine::Engine& e, GameObject* fish) {
  GameObject* mark = e.CreateObject("PlayerMarker", fish);
  GameObject* ring = e.CreateObject("Ring", mark);
  ring->transform().SetLocalScale({2.3f, 2.3f, 1});
  auto* r = ring->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::SoftRing();
  r->color = Color{kPlayerMark.r, kPlayerMark.g, kPlayerMark.b, 0.55f};
  r->sortingOrder = -1;  // under the fish
  GameObject* chevron = e.CreateObject("Chevron", mark);
  chevron->transform().SetLocalPosition({0, 1.6f, 0});
  chevron->transform().SetLocalScale({1.4f, 1.4f, 1});
  auto* c = chevron->AddComponent<engine::SpriteRenderer>();
  c->sprite = art::Chevron();
  c->color = kPlayerMark;
  c->sortingOrder = 6;
}

GameObject* AddFoodSensor(engine::Engine& e, GameObject* fish, float foodAmount) {
  GameObject* o = e.CreateObject("FoodSensor", fish);
  o->SetLayer(Layers::FoodSensor);
  auto* c = o->AddComponent<engine::CircleCollider2D>();
  c->SetRadius(settings::kSensorRadius);
  o->AddComponent<FoodDetector>()->foodAmount = foodAmount;
  return o;
}

void AddFishBody(engine::Engine& e, GameObject* fish, float radius) {
  auto* rb = fish->AddComponent<engine::Rigidbody2D>();
  rb->bodyType = engine::BodyType::Dynamic;
  auto* c = fish->AddComponent<engine::CircleCollider2D>();
  c->SetRadius(radius);
  (void)e;
}

}  // namespace

engine::ParticleSystem* AddBurst(engine::Engine& e, GameObject* fish, const char* name,
                                 Color color) {
  GameObject* o = e.CreateObject(name, fish);
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = true;
  p->color = color;
  p->rate = 40;
  p->size = 0.25f;
  o->SetActive(false);
  return p;
}

// The player's fish: controller, stats, food sensor, shield, label and effects.
GameObject* BuildPlayer(engine::Engine& e, engine::Camera* cam, Vec3 at) {
  GameObject* p = e.CreateObject("Player");
  p->SetTag("Player");
  p->SetLayer(Layers::Player);
  p->transform().SetPosition(at);
  AddFishBody(e, p, settings::kFishRadius);
  auto* stat = p->AddComponent<PlayerStat>();
  stat->isPlayer = true;
  auto* ctl = p->AddComponent<PlayerController>();
  ctl->cam = cam;
  ctl->enemyLayer = Layers::kEnemyMask;
  ctl->scaleSpeed = settings::kGrowthSpeed;
  ctl->moveSpeed = settings::kPlayerSpeed;
  ctl->upgradeParticles = &AddBurst(e, p, "UpgradeParticles", {1, 0.9f, 0.4f, 1})->gameObject();
  ctl->transformationParticles =
      &AddBurst(e, p, "TransformationParticles", {0.7f, 0.9f, 1, 1})->gameObject();
  stat->playerSounds = p->AddComponent<PlayerSounds>();
  stat->levelTxt = AddLevelLabel(e, p);
  if (IsArenaMode(MenuManager::modeSelected)) {
    stat->levelTxt->color = kPlayerMark;
    AddPlayerMarker(e, p);
  }
  stat->shield = AddShield(e, p);
  stat->foodCollider = AddFoodSensor(e, p, settings::kPlayerFood);
  if (IsArenaMode(MenuManager::modeSelected)) {
    // Close enough to the edges for the food sensor (0.75 at the smallest size of 0.9) to reach
    // past them: every field item inside the arena can be eaten.
    p->AddComponent<ArenaBounds>()->margin = 0.5f;
  }
  return p;
}

// An enemy fish wearing a random catalogue body.
engine::Template EnemyTemplate(EnemyDifficulty difficulty) {
  return engine::MakeTemplate("Enemy", [difficulty](GameObject& o) {
    engine::Engine& e = o.engine();
    o.SetLayer(Layers::Fish);
    AddFishBody(e, &o, settings::kFishRadius);
    auto* stat = o.AddComponent<EnemyStat>();
    stat->enemyDifficulty = difficulty;
    auto* ctl = o.AddComponent<EnemyController>();
    ctl->detectionLayer = Layers::kFishMask;
    ctl->moveSpeed = settings::kEnemySpeed;
    ctl->rotationSpeed = settings::kEnemyTurn;
    DatabaseManager* db = DatabaseManager::Instance(o.engine());
    if (db && db->data && !db->data->fishList.empty()) {
      int n = static_cast<int>(db->data->fishList.size());
      const auto& fish = db->GetFishData(e.random().Range(0, n));
      GameObject* body = e.Instantiate(fish.bodyTemplate, &o);
      ctl->gfx = &body->transform();
      // Off screen, the body's animator rests.
      body->AddComponent<VisibilitySwitch>();
    }
    stat->levelTxt = AddLevelLabel(e, &o);
    stat->levelTxt->gameObject().AddComponent<Indicator>();
    stat->levelTxt->gameObject().AddComponent<EnemyLabel>();
    stat->shield = AddShield(e, &o);
    stat->foodCollider = AddFoodSensor(e, &o, settings::kEnemyFood);
  });
}

engine::Template PickupTemplate(const char* name, const char* tag, engine::Sprite sprite,
                                float radius) {
  return engine::MakeTemplate(name, [tag, sprite, radius](GameObject& o) {
    o.SetTag(tag);
    o.SetLayer(Layers::Pickup);
    auto* c = o.AddComponent<engine::CircleCollider2D>();
    c->SetRadius(radius);
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = -1;
    // The magnet bonus fish pulls field items by this.
    o.AddComponent<Moveable>();
  });
}

engine::Template DeadBodyTemplate() {
  return engine::MakeTemplate("DeadBody", [](GameObject& o) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = art::Bones();
    r->sortingOrder = -2;
    // The bones show through a quick dissolve where the fish vanished, then fade away.
    auto* appear = o.AddComponent<Wenx_DissolveOverTime>();
    appear->speed = 2.5f;
    auto* fade = o.AddComponent<FadeAndDestroy>();
    fade->initialWait = 1;
    fade->lifeTime = 3;
  });
}

engine::Template MeatTemplate() {
  return engine::MakeTemplate("Meat", [](GameObject& o) {
    o.SetTag("Meat");
    o.SetLayer(Layers::Pickup);
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(0.35f);
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = art::Meat();
    r->sortingOrder = -1;
    // The pieces of one fish come in different cuts and scatter a little from where it died.
    o.AddComponent<RandomColor>()->enemies = {MeatPiece(0), MeatPiece(1), MeatPiece(2)};
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    body->linearDamping = 3;
    o.AddComponent<AddRandomForceAtStart>()->power = {-4, 4};
  });
}

}  // namespace deepfin
