// The three match scenes ("TapMode", "IOMode", "SwordMode"): camera, managers, HUD, the
// player's fish, the enemies and, in IO, the field of coins and gems.
#include <string>

#include "arena/CameraFollow.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyController.h"
#include "arena/EnemyGenerator.h"
#include "arena/FixedJoystick.h"
#include "arena/FoodDetector.h"
#include "arena/Layers.h"
#include "arena/PlayerController.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/TimerIO.h"
#include "match/Tutorial.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "presentation/PlayerSounds.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "profile/GlobalManager.h"
#include "scenes/Art.h"
#include "scenes/BotPilot.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kArenaX{-60, 60};
constexpr Vec2 kArenaY{-34, 34};
constexpr int kArenaEnemies = 14;

// A world-space level label above a fish.
engine::Text* AddLevelLabel(engine::Engine& e, GameObject* fish) {
  GameObject* o = e.CreateObject("Level", fish);
  o->transform().SetLocalPosition({0, 0.9f, 0});
  auto* t = o->AddComponent<engine::Text>();
  t->fontSize = 0.55f;  // world units when not on a canvas
  t->text = "0";
  return t;
}

GameObject* AddShield(engine::Engine& e, GameObject* fish) {
  GameObject* o = e.CreateObject("Shield", fish);
  o->transform().SetLocalScale({2.1f, 2.1f, 1});
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::Ring();
  r->color = Color::FromRgba8(150, 230, 255, 150);
  r->sortingOrder = 5;
  o->SetActive(false);
  return o;
}

GameObject* AddFoodSensor(engine::Engine& e, GameObject* fish) {
  GameObject* o = e.CreateObject("FoodSensor", fish);
  o->SetLayer(Layers::FoodSensor);
  auto* c = o->AddComponent<engine::CircleCollider2D>();
  c->radius = 0.75f;
  o->AddComponent<FoodDetector>();
  return o;
}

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

void AddFishBody(engine::Engine& e, GameObject* fish, float radius) {
  auto* rb = fish->AddComponent<engine::Rigidbody2D>();
  rb->bodyType = engine::BodyType::Dynamic;
  auto* c = fish->AddComponent<engine::CircleCollider2D>();
  c->radius = radius;
  (void)e;
}

// The player's fish: controller, stats, food sensor, shield, label and effects.
GameObject* BuildPlayer(engine::Engine& e, engine::Camera* cam, Vec3 at) {
  GameObject* p = e.CreateObject("Player");
  p->SetTag("Player");
  p->SetLayer(Layers::Player);
  p->transform().SetPosition(at);
  AddFishBody(e, p, 0.55f);
  auto* stat = p->AddComponent<PlayerStat>();
  stat->isPlayer = true;
  auto* ctl = p->AddComponent<PlayerController>();
  ctl->cam = cam;
  ctl->enemyLayer = Layers::kEnemyMask;
  ctl->scaleSpeed = 1.5f;
  ctl->upgradeParticles = &AddBurst(e, p, "UpgradeParticles", {1, 0.9f, 0.4f, 1})->gameObject();
  ctl->transformationParticles =
      &AddBurst(e, p, "TransformationParticles", {0.7f, 0.9f, 1, 1})->gameObject();
  stat->playerSounds = p->AddComponent<PlayerSounds>();
  stat->levelTxt = AddLevelLabel(e, p);
  stat->shield = AddShield(e, p);
  stat->foodCollider = AddFoodSensor(e, p);
  if (IsArenaMode(MenuManager::modeSelected)) p->AddComponent<ArenaBounds>();
  return p;
}

// An enemy fish wearing a random catalogue body.
engine::Template EnemyTemplate(EnemyDifficulty difficulty) {
  return engine::MakeTemplate("Enemy", [difficulty](GameObject& o) {
    engine::Engine& e = o.engine();
    o.SetLayer(Layers::Fish);
    AddFishBody(e, &o, 0.55f);
    auto* stat = o.AddComponent<EnemyStat>();
    stat->enemyDifficulty = difficulty;
    auto* ctl = o.AddComponent<EnemyController>();
    ctl->detectionLayer = Layers::kFishMask;
    ctl->moveSpeed = 7;
    ctl->rotationSpeed = 4;
    DatabaseManager* db = DatabaseManager::Instance();
    if (db && db->data && !db->data->fishList.empty()) {
      int n = static_cast<int>(db->data->fishList.size());
      const auto& fish = db->GetFishData(e.random().Range(0, n));
      GameObject* body = e.Instantiate(fish.bodyTemplate, &o);
      ctl->gfx = &body->transform();
    }
    stat->levelTxt = AddLevelLabel(e, &o);
    stat->shield = AddShield(e, &o);
    stat->foodCollider = AddFoodSensor(e, &o);
  });
}

engine::Template PickupTemplate(const char* name, const char* tag, engine::Sprite sprite,
                                float radius) {
  return engine::MakeTemplate(name, [tag, sprite, radius](GameObject& o) {
    o.SetTag(tag);
    o.SetLayer(Layers::Pickup);
    auto* c = o.AddComponent<engine::CircleCollider2D>();
    c->radius = radius;
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = -1;
  });
}

engine::Template DeadBodyTemplate() {
  return engine::MakeTemplate("DeadBody", [](GameObject& o) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = art::Bones();
    r->sortingOrder = -2;
    o.AddComponent<FadeAway>();
  });
}

engine::Template MeatTemplate() {
  return engine::MakeTemplate("Meat", [](GameObject& o) {
    o.SetTag("Meat");
    o.SetLayer(Layers::Pickup);
    o.AddComponent<engine::CircleCollider2D>()->radius = 0.35f;
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = art::Meat();
    r->sortingOrder = -1;
  });
}

// Coins and gems laid in zig-zag rows over the arena (99 coins to a gem).
void LayField(engine::Engine& e, GameObject* generator) {
  engine::Template coin = PickupTemplate("Coin", "Food", art::Coin(), 0.3f);
  engine::Template gem = PickupTemplate("Gem", "Gem", art::Gem(), 0.3f);
  const float xStep = 3.2f, yStep = 3.0f;
  int row = 1;
  for (float y = kArenaY.x + yStep; y < kArenaY.y; y += yStep, ++row) {
    int b = 0;
    for (float x = kArenaX.x; x < kArenaX.y; ++b) {
      x += e.random().Range(0.5f * xStep, 1.5f * xStep);
      float yy = y + (b % 2 ? 0.5f * yStep : 0);
      bool isGem = e.random().Range(0, 1000) > 989;
      e.Instantiate(isGem ? gem : coin, {x, yy, 0}, engine::Quat::Identity(), generator);
    }
  }
}

GameObject* BuildBackground(engine::Engine& e, bool arena) {
  GameObject* bg = e.CreateObject("Background");
  auto* r = bg->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::SeaBackground();
  r->sortingOrder = -100;
  bg->transform().SetLocalScale({1.45f, 1.45f, 1});
  bg->AddComponent<AmbientBubbles>()->bubble = art::Disc();
  if (!arena) return bg;
  // Deep water beyond the arena's edges, so its border can be seen before it is met.
  const float band = 40;
  const float w = kArenaX.y - kArenaX.x, h = kArenaY.y - kArenaY.x;
  struct Side {
    Vec2 center, size;
  };
  const Side sides[] = {
      {{kArenaX.x - band / 2, 0}, {band, h + 2 * band}},
      {{kArenaX.y + band / 2, 0}, {band, h + 2 * band}},
      {{0, kArenaY.x - band / 2}, {w, band}},
      {{0, kArenaY.y + band / 2}, {w, band}},
  };
  for (const Side& s : sides) {
    GameObject* o = e.CreateObject("Deep", bg);
    o->transform().SetPosition({s.center.x, s.center.y, 0});
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = art::Square();
    sr->color = Color::FromRgba8(3, 18, 45, 170);
    sr->sortingOrder = -90;
    // The square sprite is one world unit; the parent's scale is undone.
    o->transform().SetLocalScale({s.size.x / 1.45f, s.size.y / 1.45f, 1});
  }
  return bg;
}

struct Hud {
  UiManager* ui;
  engine::GameObject* canvas;
};

Hud BuildHud(engine::Engine& e, Modes mode, GameManager* gm) {
  GameObject* canvas = ui::MakeCanvas(e, "HUD", 10);
  auto* uim = canvas->AddComponent<UiManager>();
  const Color blue = Color::FromRgba8(30, 110, 190, 230);

  GameObject* hud = &ui::MakeRect(e, canvas, "HudPanel", ui::kStretch, {}, {})->gameObject();
  uim->hudPanel = hud;

  if (mode != Modes::Tap) {
    // Joystick: base and handle, 150 from the left edge.
    engine::Image* base = ui::MakeImage(e, hud, "Joystick", ui::kBottomLeft, {150, 110}, {170, 170},
                                        {1, 1, 1, 0.25f}, art::Disc());
    engine::Image* handle = ui::MakeImage(e, &base->gameObject(), "Handle", ui::kCenter, {},
                                          {76, 76}, {1, 1, 1, 0.7f}, art::Disc());
    auto* stick = base->gameObject().AddComponent<FixedJoystick>();
    stick->handle = handle->gameObject().GetComponent<engine::RectTransform>();
    uim->joystick = stick;

    // Boost button and meter, 150 from the right edge.
    engine::Image* boostImg =
        ui::MakeImage(e, hud, "Boost", ui::kBottomRight, {-150, 100}, {120, 120},
                      Color::FromRgba8(255, 170, 40), art::Disc());
    ui::MakeText(e, &boostImg->gameObject(), "Label", ui::kStretch, {}, {}, "BOOST", 22);
    auto* boostBtn = boostImg->gameObject().AddComponent<engine::Button>();
    boostBtn->onPress.Add([] {
      if (auto* pc = GameManager::playerController.get()) pc->BoostSpeed();
    });
    boostBtn->onRelease.Add([] {
      if (auto* pc = GameManager::playerController.get()) pc->NormalSpeed();
    });
    uim->boostBtnImg = boostImg;
    engine::Image* meterBack = ui::MakeImage(e, hud, "BoostMeter", ui::kBottomRight, {-150, 185},
                                             {130, 14}, {0, 0, 0, 0.45f}, art::Square());
    engine::Image* meterFill =
        ui::MakeImage(e, &meterBack->gameObject(), "Fill", ui::kStretch, {}, {-4, -4},
                      Color::FromRgba8(255, 200, 60), art::Square());
    meterFill->filled = true;
    auto* slider = meterBack->gameObject().AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->SetValue(1);
    auto* fill = meterBack->gameObject().AddComponent<SliderFill>();
    fill->slider = slider;
    fill->fill = meterFill;
    uim->boostSlider = slider;
  }

  // The match clock of the timed modes.
  auto* timerObj = ui::MakeRect(e, hud, "Timer", ui::kTop, {0, -30}, {160, 44});
  auto* timer = timerObj->gameObject().AddComponent<TimerIO>();
  if (mode == Modes::IO)
    timer->startTime = timer->currentTime =
        static_cast<float>(Constants::ioBaseTime + e.store().GetInt("IOTime"));
  if (mode == Modes::Sword)
    timer->startTime = timer->currentTime =
        static_cast<float>(Constants::swordBaseTime + e.store().GetInt("SwordTime"));
  uim->timer = timer;
  if (mode == Modes::IO || mode == Modes::Sword) {
    engine::Text* clock =
        ui::MakeText(e, &timerObj->gameObject(), "Clock", ui::kStretch, {}, {}, "1:30", 30);
    auto* label = timerObj->gameObject().AddComponent<TimerLabel>();
    label->timer = timer;
    label->text = clock;
    clock->gameObject().SetActive(false);
    uim->matchClock = &clock->gameObject();
  }

  // Multi-kill notifications: child 0 for a double kill, 1 for a triple, ...
  auto* kills = ui::MakeRect(e, hud, "MultiKill", ui::kTop, {0, -90}, {400, 50});
  for (const char* text : {"Double kill!", "Triple kill!", "Quadra kill!", "Mega kill!"}) {
    engine::Text* t = ui::MakeText(e, &kills->gameObject(), text, ui::kStretch, {}, {}, text, 34,
                                   Color::FromRgba8(255, 220, 80));
    t->gameObject().SetActive(false);
  }
  uim->multiKillNotifications = &kills->gameObject();

  engine::Text* ioTut = ui::MakeText(e, hud, "IOTutorial", ui::kCenter, {0, -60}, {500, 40},
                                     "Touch and drag the stick to swim", 26);
  ioTut->gameObject().SetActive(false);
  uim->ioTut = &ioTut->gameObject();
  engine::Text* tapTut2 = ui::MakeText(e, hud, "LevelsTutorial2", ui::kCenter, {0, -80}, {640, 40},
                                       "Eat every column, then the boss!", 26);
  tapTut2->gameObject().SetActive(false);
  engine::Text* tapTut = ui::MakeText(e, hud, "LevelsTutorial", ui::kCenter, {0, -80}, {640, 40},
                                      "Tap the first fish to attack it", 26);
  tapTut->gameObject().AddComponent<Tutorial>()->secondHint = &tapTut2->gameObject();
  tapTut->gameObject().SetActive(false);
  uim->levelsTut_1 = &tapTut->gameObject();

  // End-of-match panels. Until the revive flow exists they lead back to the menu.
  auto backButtons = [&](GameObject* panel) {
    GameObject* box = panel->FindChild("Box");
    auto* menu =
        ui::MakeButton(e, box, "MenuBtn", ui::kCenter, {-80, -50}, {140, 48}, "Menu", blue);
    menu->gameObject().AddComponent<ClickAction>()->action = [&e] {
      e.LoadScene(Constants::menuScene);
    };
    auto* again = ui::MakeButton(e, box, "AgainBtn", ui::kCenter, {80, -50}, {140, 48}, "Again",
                                 Color::FromRgba8(40, 160, 90, 230));
    again->gameObject().AddComponent<ClickAction>()->action = [&e] {
      e.LoadScene(e.activeSceneIndex());
    };
  };
  for (auto [field, title] :
       {std::pair{&uim->freeRevivePanel, "Eaten!"},
        std::pair{&uim->charmRevivePanel, "Eaten again!"},
        std::pair{&uim->revivePanel, "Out of luck"}, std::pair{&uim->gameOverPanel, "Game over"}}) {
    GameObject* panel = ui::MakePanel(e, canvas, title, title);
    backButtons(panel);
    *field = panel;
  }
  GameObject* results = ui::MakePanel(e, canvas, "Results", "Match over");
  backButtons(results);
  auto* complete = results->AddComponent<CompletePanel>();
  GameObject* box = results->FindChild("Box");
  complete->titleTxt = box->FindChild("Title")->GetComponent<engine::Text>();
  complete->xpGainedTxt = ui::MakeText(e, box, "XP", ui::kCenter, {-20, 15}, {120, 40}, "0", 28,
                                       Color::FromRgba8(255, 220, 90));
  ui::MakeText(e, box, "XPLabel", ui::kCenter, {50, 15}, {60, 40}, "XP", 22);
  uim->completePanel = complete;
  (void)gm;
  return {uim, canvas};
}

// A small hand-made Tap level until the level grid is generated: columns of enemies that grow
// in number and level from left to right, and a boss behind them. Built on the first frame, so
// the levels set here follow the fish's own creation steps.
class TapLevelBuilder : public engine::Behaviour {
 protected:
  void Start() override {
    engine::Engine& e = engine();
    const int p = MenuManager::playerLevel;
    const int columns = 3;
    engine::Template easy = EnemyTemplate(EnemyDifficulty::easy);
    engine::Template mid = EnemyTemplate(EnemyDifficulty::mid);
    int bossLevel = 0;
    float x = -69;
    Vec3 lastScale{1, 1, 1};
    for (int c = 0; c < columns; ++c) {
      GameObject* holder = e.CreateObject("Column" + std::to_string(c), &gameObject());
      x += 8 + (c >= 2 ? 1.0f * c : 0);
      int rows = 2 + c;
      float s = c % 2 ? 0 : 2, d = c % 2 ? 1 : -1;
      for (int r = 0; r < rows; ++r) {
        GameObject* enemy =
            e.Instantiate(r % 2 ? mid : easy, {x, 10 + s * d, 0}, engine::Quat::Identity(), holder);
        if (d > 0) s += 4;
        d = -d;
        int level = std::max(1, p + e.random().Range(2 * c - 2, 8 * c - 8) + r);
        bossLevel += level;
        auto* stat = enemy->GetComponent<EnemyStat>();
        stat->SetLevel(static_cast<float>(level));
        stat->columnNum = c + 1;
        stat->rowNum = r + 1;
        Vec3 sc = enemy->transform().localScale() + Vec3::One() * (0.2f * c);
        enemy->transform().SetLocalScale(sc);
        lastScale = sc;
      }
    }
    x += 14;
    GameObject* boss = e.Instantiate(mid, {x, 10, 0}, engine::Quat::Identity());
    boss->SetTag("Boss");
    boss->transform().SetLocalScale(lastScale * 1.5f);
    auto* bossStat = boss->GetComponent<EnemyStat>();
    bossStat->SetLevel(static_cast<float>(bossLevel - bossLevel / 2));
    bossStat->columnNum = columns;
    auto* effect = boss->AddComponent<EnemyBoss>();
    effect->deathEffect = &AddBurst(e, boss, "BossDeath", {1, 0.5f, 0.3f, 1})->gameObject();
    PlayerStat::currentColumnNum = 1;
    // Until the camera's opening preview exists, the first hint shows at once.
    if (e.store().GetInt("LevelsTut") == 0)
      if (UiManager* ui = UiManager::instance.get()) engine::SetActive(ui->levelsTut_1, true);
  }
};

void BuildTapLevel(engine::Engine& e, engine::Camera* cam, GameObject* generator) {
  GameObject* player = BuildPlayer(e, cam, {-76, 10, 0});
  if (auto* follow = cam->gameObject().GetComponent<CameraFollow>()) {
    follow->target = &player->transform();
    follow->offset = {4, 0, 0};
    follow->baseSize = 5;
    follow->columnSizeFactor = 2;
  }
  cam->transform().SetPosition({-72, 10, -10});
  generator->AddComponent<TapLevelBuilder>();
}

}  // namespace

void BuildMatchScene(engine::Engine& e, bool bot) {
  RegisterProfileTemplates(e);
  GlobalManager::Instance();
  // The scene decides the family of rules; the menu's choice picks within it.
  const std::string& scene = e.activeSceneName();
  Modes& mode = MenuManager::modeSelected;
  if (scene == Constants::tapLevelsScene) mode = Modes::Tap;
  if (scene == Constants::ioLevelsScene && !IsIOMode(mode)) mode = Modes::IO;
  if (scene == Constants::swordLevelsScene && !IsSwordMode(mode)) mode = Modes::Sword;
  if (MenuManager::playerLevel <= 0)
    MenuManager::playerLevel = std::max(1, e.store().GetInt(Constants::playerLevel));

  ConfigureArenaLayers(e.physics());
  BuildBackground(e, IsArenaMode(mode));

  GameObject* camObj = e.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = mode == Modes::Tap ? 9 : 7;
  auto* follow = camObj->AddComponent<CameraFollow>();
  follow->playerSizeFactor = 3;

  GameObject* gmObj = e.CreateObject("GameManager");
  auto* gm = gmObj->AddComponent<GameManager>();
  gm->camFollow = follow;
  gm->deadBody = DeadBodyTemplate();
  gm->meat = MeatTemplate();

  GameObject* genObj = e.CreateObject("EnemyGenerator");
  auto* gen = genObj->AddComponent<EnemyGenerator>();
  gen->xCoords = kArenaX;
  gen->yCoords = kArenaY;

  BuildHud(e, mode, gm);
  if (bot) e.CreateObject("Bot")->AddComponent<BotPilot>();

  if (mode == Modes::Tap) {
    BuildTapLevel(e, cam, genObj);
  } else {
    GameObject* player = BuildPlayer(e, cam, {0, 0, 0});
    follow->target = &player->transform();
    if (IsIOMode(mode)) LayField(e, genObj);
    auto* spawner = genObj->AddComponent<ArenaSpawner>();
    spawner->enemy = EnemyTemplate(EnemyDifficulty::mid);
    spawner->count = kArenaEnemies;
  }
}

}  // namespace deepfin
