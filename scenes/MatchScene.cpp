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

using settings::kArenaX;
using settings::kArenaY;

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
  // The sea picture is 128 x 72 world units; it covers the arena and the deep water around.
  const float scale = (kArenaX.y - kArenaX.x + 80) / 128.0f;
  bg->transform().SetLocalScale({scale, scale, 1});
  bg->AddComponent<AmbientBubbles>()->bubble = art::Disc();
  if (!arena) return bg;
  // The sea floor along the arena's bottom edge.
  for (float x = kArenaX.x - 40; x < kArenaX.y + 40; x += 32) {
    GameObject* f = e.CreateObject("Floor", bg);
    f->transform().SetPosition({x + 16, kArenaY.x - 1.5f, 0});
    f->transform().SetLocalScale({1 / scale, 1 / scale, 1});
    auto* fr = f->AddComponent<engine::SpriteRenderer>();
    fr->sprite = art::SeaFloor();
    fr->sortingOrder = -95;
  }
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
    o->transform().SetLocalScale({s.size.x / scale, s.size.y / scale, 1});
  }
  return bg;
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
    follow->baseSize = settings::kTapBaseSize;
    follow->columnSizeFactor = settings::kTapColumnSizeFactor;
  }
  cam->transform().SetPosition({-72, 10, -10});
  generator->AddComponent<TapLevelBuilder>();
}

}  // namespace

namespace {
double matchStartTime = 0;
}  // namespace

double MatchStartTime() {
  return matchStartTime;
}

void BuildMatchScene(engine::Engine& e, bool bot) {
  matchStartTime = e.time().time;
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
  cam->orthographicSize = mode == Modes::Tap ? 9 : settings::kArenaCameraSize;
  auto* follow = camObj->AddComponent<CameraFollow>();
  follow->playerSizeFactor = settings::kPlayerSizeFactor;

  GameObject* gmObj = e.CreateObject("GameManager");
  auto* gm = gmObj->AddComponent<GameManager>();
  gm->camFollow = follow;
  gm->levelMultiplier = settings::kLevelMultiplier;
  gm->deadBody = DeadBodyTemplate();
  gm->meat = MeatTemplate();

  GameObject* genObj = e.CreateObject("EnemyGenerator");
  auto* gen = genObj->AddComponent<EnemyGenerator>();
  gen->xCoords = kArenaX;
  gen->yCoords = kArenaY;

  BuildHud(e, mode);
  if (bot) e.CreateObject("Bot")->AddComponent<BotPilot>();

  if (mode == Modes::Tap) {
    BuildTapLevel(e, cam, genObj);
  } else {
    GameObject* player = BuildPlayer(e, cam, {0, 0, 0});
    follow->target = &player->transform();
    if (IsIOMode(mode)) LayField(e, genObj);
    auto* spawner = genObj->AddComponent<ArenaSpawner>();
    spawner->enemy = EnemyTemplate(EnemyDifficulty::mid);
    spawner->count = settings::kEnemies;
  }
}

}  // namespace deepfin
