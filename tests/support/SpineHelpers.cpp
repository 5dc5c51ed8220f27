/*
 * Builds small match scenes in code: a one-entry catalogue, fish, pickups, and the manager,
 * interface and spawner of a match. Objects are put together inside a ConstructionScope, so that
 * creation hooks run when their references are already wired. The fish share one template
 * function, Build, which takes the stats and controller types. Call InstallCatalogue before
 * building fish when the test needs a DatabaseManager; Build itself takes the bodies of non-player
 * fish straight from the test database.
 */
#include "support/SpineHelpers.h"

#include <functional>
#include <string>

#include "arena/CharacterController.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/EnemyStatBonus.h"
#include "arena/FoodDetector.h"
#include "arena/Layers.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "arena/Sword.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/TimerIO.h"
#include "match/UiManager.h"
#include "presentation/Moveable.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"

namespace deepfin::testing {

void BuildBareBody(engine::GameObject& o) {
  o.AddComponent<engine::SpriteRenderer>();
  o.AddComponent<engine::Animator>();
  auto* data = o.AddComponent<FishData>();
  auto& e = o.engine();
  // The anchors are children of the body, so they move with it.
  data->crownPosition = &e.CreateObject("CrownPoint", &o)->transform();
  data->swordPosition = &e.CreateObject("SwordPoint", &o)->transform();
}

namespace {

const Database& TestDatabase() {
  // Built on the first call and kept for the whole process, so the pointer that InstallCatalogue
  // stores stays valid from one engine to the next.
  static const Database db = [] {
    Database d;
    d.fishList.push_back({engine::MakeTemplate("Body", BuildBareBody), ""});
    d.crownList.push_back(engine::MakeTemplate("Crown", [](engine::GameObject&) {}));
    d.swordList.push_back(
        engine::MakeTemplate("Sword", [](engine::GameObject& o) { o.AddComponent<Sword>(); }));
    return d;
  }();
  return db;
}

// S is the stats type and C the controller type. The configure callback gets the stats while the
// scope is still open, so what it sets is in place before the creation hooks run.
template <typename S, typename C>
Fish Build(engine::Engine& e, const char* name, engine::Vec3 position, bool player,
           const std::function<void(S&)>& configure = {}) {
  Fish f;
  engine::Engine::ConstructionScope scope(e);
  f.root = e.CreateObject(name);
  f.root->transform().SetPosition(position);
  f.root->SetLayer(player ? Layers::Player : Layers::Fish);
  if (player) f.root->SetTag("Player");
  f.root->AddComponent<engine::Rigidbody2D>();
  f.collider = f.root->AddComponent<engine::CircleCollider2D>();
  f.collider->SetTrigger(true);
  // The player's controller wears a body from the catalogue; the others get one here.
  if (!player) e.Instantiate(TestDatabase().fishList[0].bodyTemplate, f.root);
  // The sensor is a child with its own layer and collider, so food detection is separate from the
  // root's trigger. The stats get the sensor object through foodCollider below.
  f.sensor = e.CreateObject("FoodSensor", f.root);
  f.sensor->SetLayer(Layers::FoodSensor);
  f.sensorCollider = f.sensor->AddComponent<engine::CircleCollider2D>();
  f.sensor->AddComponent<FoodDetector>();
  f.shield = e.CreateObject("Shield", f.root);
  // Starts hidden, so a fish has no visible shield until something activates it.
  f.shield->SetActive(false);
  engine::GameObject* labelObject = e.CreateObject("Level", f.root);
  f.label = labelObject->AddComponent<engine::Text>();
  // The controller is added before the stats, and both exist by the time the scope closes and the
  // hooks run.
  f.controller = f.root->AddComponent<C>();
  S* stats = f.root->AddComponent<S>();
  stats->isPlayer = player;
  stats->foodCollider = f.sensor;
  stats->shield = f.shield;
  stats->levelTxt = f.label;
  if (configure) configure(*stats);
  f.stats = stats;
  return f;
}

// Creates the object already switched off; a component added to the result, such as CompletePanel
// in MakeMatch, therefore starts on an inactive object.
engine::GameObject* Hidden(engine::Engine& e, const char* name, engine::GameObject* parent) {
  engine::GameObject* o = e.CreateObject(name, parent);
  o->SetActive(false);
  return o;
}

}  // namespace

// Looked up afresh on each call, so it follows a controller whose gfx is replaced. Null while
// there is no controller or no gfx, and sprite() and animator() then return null as well.
engine::GameObject* Fish::body() const {
  return controller && controller->gfx ? &controller->gfx->gameObject() : nullptr;
}
engine::SpriteRenderer* Fish::sprite() const {
  return body() ? body()->GetComponent<engine::SpriteRenderer>() : nullptr;
}
engine::Animator* Fish::animator() const {
  return body() ? body()->GetComponent<engine::Animator>() : nullptr;
}

void InstallCatalogue(engine::Engine& e) {
  engine::Engine::ConstructionScope scope(e);
  auto* db = e.CreateObject("DatabaseManager")->AddComponent<DatabaseManager>();
  // Set inside the scope, so the manager has its data before its creation hook runs.
  db->data = &TestDatabase();
}

Fish BarePlayer(engine::Engine& e, engine::Vec3 position) {
  return Build<PlayerStat, PlayerController>(e, "Player", position, true);
}

Fish BareEnemy(engine::Engine& e, engine::Vec3 position, EnemyDifficulty difficulty) {
  // The difficulty goes in through the callback rather than after Build returns, when the creation
  // hooks would already have run.
  return Build<EnemyStat, CharacterController>(
      e, "Enemy", position, false, [difficulty](EnemyStat& s) { s.enemyDifficulty = difficulty; });
}

Fish BareBonusFish(engine::Engine& e, engine::Vec3 position) {
  Fish f = Build<EnemyStatBonus, CharacterController>(e, "Bonus", position, false);
  // Build puts non-player fish on layer Fish and its scope has closed by now, so the creation
  // hooks ran on that layer; only afterwards does the fish move to Bonus.
  f.root->SetLayer(Layers::Bonus);
  return f;
}

engine::GameObject* MakePickup(engine::Engine& e, const char* tag, engine::Vec3 position) {
  engine::Engine::ConstructionScope scope(e);
  // The tag is also the object's name, so CountNamed(e, "Food") finds pickups made with the tag
  // "Food".
  engine::GameObject* o = e.CreateObject(tag);
  o->SetTag(tag);
  o->SetLayer(Layers::Pickup);
  o->transform().SetPosition(position);
  o->AddComponent<engine::CircleCollider2D>();
  o->AddComponent<Moveable>();
  return o;
}

Match MakeMatch(engine::Engine& e) {
  Match m;
  ConfigureArenaLayers(e.physics());
  // One scope spans the whole scene: no creation hook runs until the manager has its templates and
  // the interface its panels, timer and slider.
  engine::Engine::ConstructionScope scope(e);
  engine::GameObject* cam = e.CreateObject("Camera");
  cam->SetTag("MainCamera");
  m.camera = cam->AddComponent<engine::Camera>();
  m.camera->orthographicSize = 5;

  m.manager = e.CreateObject("GameManager")->AddComponent<GameManager>();
  m.manager->deadBody = engine::MakeTemplate("DeadBody", [](engine::GameObject&) {});
  m.manager->meat = engine::MakeTemplate("Meat", [](engine::GameObject& o) { o.SetTag("Meat"); });

  engine::GameObject* canvas = e.CreateObject("Canvas");
  m.ui = canvas->AddComponent<UiManager>();
  // The HUD panel stays active, unlike the panels made with Hidden, because it holds the timer,
  // the boost meter and the notices.
  m.ui->hudPanel = e.CreateObject("Hud", canvas);
  m.ui->freeRevivePanel = Hidden(e, "FreeRevive", canvas);
  m.ui->charmRevivePanel = Hidden(e, "CharmRevive", canvas);
  m.ui->revivePanel = Hidden(e, "Revive", canvas);
  m.ui->gameOverPanel = Hidden(e, "GameOver", canvas);
  m.ui->completePanel = Hidden(e, "Complete", canvas)->AddComponent<CompletePanel>();
  m.ui->timer = e.CreateObject("Timer", m.ui->hudPanel.get())->AddComponent<TimerIO>();
  m.boost = e.CreateObject("Boost", m.ui->hudPanel.get())->AddComponent<engine::Slider>();
  m.ui->boostSlider = m.boost;
  m.notifications = e.CreateObject("MultiKill", m.ui->hudPanel.get());
  // The notices are hidden one by one under an active parent, so one can be shown by activating
  // that child alone. Their order as children is double, triple, quadruple.
  for (const char* n : {"Double", "Triple", "Quadruple"}) Hidden(e, n, m.notifications);
  m.ui->multiKillNotifications = m.notifications;

  m.generator = e.CreateObject("EnemyGenerator")->AddComponent<EnemyGenerator>();
  return m;
}

// Looks at root objects only, so a match found deeper in the tree is not counted. Inactive ones
// count, destroyed ones don't. A root pickup made with the tag "Meat" counts under "Meat" too.
int CountNamed(engine::Engine& e, const std::string& name) {
  int n = 0;
  for (auto& r : e.roots())
    if (!r->destroyed() && r->name() == name) ++n;
  return n;
}

// With three roots of that name, one of them inactive, this gives 2 where CountNamed gives 3.
int CountInPlay(engine::Engine& e, const std::string& name) {
  int n = 0;
  for (auto& r : e.roots())
    if (!r->destroyed() && r->activeInHierarchy() && r->name() == name) ++n;
  return n;
}

}  // namespace deepfin::testing
