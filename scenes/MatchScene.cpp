// The three match scenes ("TapMode", "IOMode", "SwordMode"): camera, managers, HUD, the
// player's fish, the enemies and, in IO, the field of coins and gems.
#include <cmath>
#include <string>
#include <utility>

#include "arena/CameraFollow.h"
#include "arena/DifficultyIncreaseWithTime.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyController.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStatBonus.h"
#include "arena/FixedJoystick.h"
#include "arena/FoodDetector.h"
#include "arena/Layers.h"
#include "arena/PlayerController.h"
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
#include "scenes/ReplayDesk.h"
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

// Sorting of the arena's edge: over the scenery (up to -96) and the bubbles (-50), which stay
// in the open water, and under everything that plays.
constexpr int kSeaBedOrder = -49;
constexpr int kFloorOrder = -48;
constexpr int kWallOrder = -47;
constexpr int kCornerOrder = -46;
constexpr int kDeepOrder = -45;
// The sand under the floor line, between the side walls' coral, is drawn once more in front of
// the fish: a fish pushed below the line (nothing holds an enemy inside the arena's rectangle)
// goes behind the sand instead of showing in it. The copy matches the sand behind it pixel for
// pixel, so it leaves no edge; above the line the floor's dunes and weeds stay behind the play.
constexpr int kSandFrontOrder = 20;

GameObject* EdgePiece(engine::Engine& e, GameObject* parent, const char* name,
                      engine::Sprite sprite, Vec2 at, Vec2 scale, int order) {
  GameObject* o = e.CreateObject(name, parent);
  o->transform().SetPosition({at.x, at.y, 0});
  o->transform().SetLocalScale({scale.x, scale.y, 1});
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  return o;
}

// The arena's edge: the sea floor along the bottom, a reef wall along the other three sides,
// and beyond them dark rock and deep water as far as any view reaches. Tiles overlap by their
// bleed, so no gap or seam shows between them; the side walls reach down under the floor, and
// the floor's ends and the walls' tops lie under the walls and the corners.
void BuildArenaEdge(engine::Engine& e, Vec2 arenaX, Vec2 arenaY) {
  using art::kEdgeTile;
  using art::kWallDepth;
  GameObject* edge = e.CreateObject("ArenaEdge");
  const float left = arenaX.x, right = arenaX.y, bottom = arenaY.x, top = arenaY.y;
  const float width = right - left;
  const int across = static_cast<int>(std::ceil(width / kEdgeTile));
  const float acrossScale = width / (across * kEdgeTile);
  for (int i = 0; i < across; ++i) {
    const float x = left + (i + 0.5f) * kEdgeTile * acrossScale;
    EdgePiece(e, edge, "Floor", art::FloorTop(), {x, bottom}, {acrossScale, 1}, kFloorOrder);
    EdgePiece(e, edge, "WallTop", art::ReefWall(art::WallSide::Top), {x, top}, {acrossScale, 1},
              kWallOrder);
  }
  EdgePiece(e, edge, "SeaBed", art::SeaBed(), {0, bottom}, {width + 2, 1}, kSeaBedOrder);
  EdgePiece(e, edge, "SandFront", art::SeaBed(), {(left + right) * 0.5f, bottom},
            {width - 2 * art::kWallReach, 1}, kSandFrontOrder);
  // The side walls run from well under the sea floor (out of any view) to the top edge.
  const float sideFrom = bottom - 30, sideHeight = top - sideFrom;
  const int up = static_cast<int>(std::ceil(sideHeight / kEdgeTile));
  const float upScale = sideHeight / (up * kEdgeTile);
  for (int j = 0; j < up; ++j) {
    const float y = sideFrom + (j + 0.5f) * kEdgeTile * upScale;
    EdgePiece(e, edge, "WallLeft", art::ReefWall(art::WallSide::Left), {left, y}, {1, upScale},
              kWallOrder);
    EdgePiece(e, edge, "WallRight", art::ReefWall(art::WallSide::Right), {right, y}, {1, upScale},
              kWallOrder);
  }
  EdgePiece(e, edge, "CornerLeft", art::ReefCorner(false), {left, top}, {1, 1}, kCornerOrder);
  EdgePiece(e, edge, "CornerRight", art::ReefCorner(true), {right, top}, {1, 1}, kCornerOrder);
  // Beyond the walls and under the bed: one colour, the one every edge piece ends in. Each
  // fill starts a little inside the piece it continues.
  const engine::Color deep = art::DeepRock();
  const float far = 300, in = kWallDepth - 0.1f;
  struct Fill {
    Vec2 from, to;
    int order;
  };
  const Fill fills[] = {
      {{left - far, bottom - far}, {left - in, top + far}, kDeepOrder},
      {{right + in, bottom - far}, {right + far, top + far}, kDeepOrder},
      {{left - in, top + in}, {right + in, top + far}, kDeepOrder},
      // Under the bed, and so under the side walls that reach down past it.
      {{left, bottom - far}, {right, bottom - in}, kSeaBedOrder},
  };
  for (const Fill& f : fills) {
    GameObject* o =
        EdgePiece(e, edge, "Deep", art::Square(), (f.from + f.to) * 0.5f, f.to - f.from, f.order);
    o->GetComponent<engine::SpriteRenderer>()->color = deep;
  }
}

GameObject* BuildBackground(engine::Engine& e, bool arena, Vec2 arenaX, Vec2 arenaY) {
  GameObject* bg = e.CreateObject("Background");
  auto* r = bg->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::SeaBackground();
  r->sortingOrder = -100;
  // The sea picture is 128 x 72 world units; it covers the arena and the deep water around.
  const float scale = (arenaX.y - arenaX.x + 80) / 128.0f;
  bg->transform().SetLocalScale({scale, scale, 1});
  bg->AddComponent<AmbientBubbles>()->bubble = art::Disc();
  if (arena) BuildArenaEdge(e, arenaX, arenaY);
  return bg;
}

// The magnet bonus fish of an IO arena: it pulls the field around it towards the fish that
// touches it, then goes and comes back elsewhere.
engine::Template MagnetFishTemplate() {
  return engine::MakeTemplate("MagnetFish", [](GameObject& o) {
    engine::Engine& e = o.engine();
    o.SetLayer(Layers::Bonus);
    o.AddComponent<engine::Rigidbody2D>();
    o.AddComponent<engine::CircleCollider2D>()->SetRadius(settings::kFishRadius);
    o.AddComponent<EnemyStatBonus>();
    auto* ctl = o.AddComponent<EnemyController>();
    ctl->detectionLayer = 0;  // it hunts nothing
    ctl->moveSpeed = settings::kEnemySpeed * 0.6f;
    ctl->rotationSpeed = settings::kEnemyTurn;
    DatabaseManager* db = DatabaseManager::Instance(o.engine());
    if (db && db->data && !db->data->fishList.empty()) {
      GameObject* body = e.Instantiate(
          db->GetFishData(e.random().Range(0, static_cast<int>(db->data->fishList.size())))
              .bodyTemplate,
          &o);
      ctl->gfx = &body->transform();
      // A golden glow tells it apart from the fish that fight.
      GameObject* glow = e.CreateObject("Glow", &o);
      glow->transform().SetLocalScale({2.4f, 2.4f, 1});
      auto* r = glow->AddComponent<engine::SpriteRenderer>();
      r->sprite = art::Disc();
      r->color = Color::FromRgba8(255, 220, 90, 90);
      r->sortingOrder = -3;
    }
  });
}

// What shows where the boss died: a burst of warm sparks, hidden until then.
engine::Template BossEffectTemplate() {
  return engine::MakeTemplate("BossEffect", [](GameObject& o) {
    auto* p = o.AddComponent<engine::ParticleSystem>();
    p->playOnAwake = true;
    p->color = Color::FromRgba8(255, 150, 80);
    p->rate = 80;
    p->size = 0.35f;
    p->lifetime = 1.2f;
    o.SetActive(false);
  });
}

engine::Template DifficultyIncreaserTemplate() {
  return engine::MakeTemplate("DifficultyIncreaser",
                              [](GameObject& o) { o.AddComponent<DifficultyIncreaseWithTime>(); });
}

}  // namespace

void BuildMatchScene(engine::Engine& e, bool bot, int crowd) {
  // First: a playback puts back the clocks and fields the match starts from.
  if (ReplayDesk* replays = ReplayDesk::For(e)) replays->MatchStarting(bot, crowd);
  const double startTime = e.time().time;
  RegisterProfileTemplates(e);
  GlobalManager::Instance(e);
  EnsureServices(e);
  // The scene decides the family of rules; the menu's choice picks within it.
  const std::string& scene = e.activeSceneName();
  Modes& mode = MenuManager::modeSelected;
  if (scene == Constants::tapLevelsScene) mode = Modes::Tap;
  if (scene == Constants::ioLevelsScene && !IsIOMode(mode)) mode = Modes::IO;
  if (scene == Constants::swordLevelsScene && !IsSwordMode(mode)) mode = Modes::Sword;
  GameManager::TakeStartingState(e.store());

  ConfigureArenaLayers(e.physics());
  const int enemies = IsSwordMode(mode) ? settings::kSwordEnemies : settings::kEnemies;
  if (!IsArenaMode(mode)) crowd = 0;
  const float growth = crowd > 0 ? EnemyGenerator::CrowdGrowth(crowd, enemies) : 1.0f;
  const Vec2 arenaX = kArenaX * growth, arenaY = kArenaY * growth;
  BuildBackground(e, IsArenaMode(mode), arenaX, arenaY);

  GameObject* camObj = e.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = mode == Modes::Tap ? 9 : settings::kArenaCameraSize;
  auto* follow = camObj->AddComponent<CameraFollow>();
  follow->playerSizeFactor = settings::kPlayerSizeFactor;
  BuildDecor(e, IsArenaMode(mode));

  GameObject* gmObj = e.CreateObject("GameManager");
  auto* gm = gmObj->AddComponent<GameManager>();
  gm->camFollow = follow;
  gm->matchStartTime = startTime;
  gm->levelMultiplier = settings::kLevelMultiplier;
  gm->deadBody = DeadBodyTemplate();
  gm->meat = MeatTemplate();

  gm->difficultyIncreaser = DifficultyIncreaserTemplate();

  GameObject* genObj = e.CreateObject("EnemyGenerator");
  auto* gen = genObj->AddComponent<EnemyGenerator>();
  gen->xCoords = arenaX;
  gen->yCoords = arenaY;
  gen->crowd = crowd;
  gen->enemies = {EnemyTemplate(EnemyDifficulty::easy), EnemyTemplate(EnemyDifficulty::mid),
                  EnemyTemplate(EnemyDifficulty::mid), EnemyTemplate(EnemyDifficulty::bonus)};
  gen->noOfEnemiesIO = enemies;
  gen->coins = PickupTemplate("Coin", "Food", art::Coin(), 0.3f);
  gen->gems = PickupTemplate("Gem", "Gem", art::Gem(), 0.3f);
  gen->xIncrement = settings::kFieldXIncrement;
  gen->yIncrement = settings::kFieldYIncrement;
  gen->foodCheckCounter = settings::kFoodReturnSeconds;
  gen->baseColumnDistance = settings::kColumnDistance;
  gen->scaleFactor = settings::kColumnScaleFactor;
  gen->columnSpaceFactor = settings::kColumnSpaceFactor;
  gen->rowSpaceFactor = settings::kRowSpaceFactor;
  gen->maxRows = settings::kMaxRows;
  gen->maxColumns = settings::kMaxColumns;
  gen->bossEffect = BossEffectTemplate();

  UiManager* hud = BuildHud(e, mode);
  BuildPausePanel(e, hud);
  AddSoundSettings(e, &hud->gameObject(), false);
  if (bot) e.CreateObject("Bot")->AddComponent<BotPilot>();

  if (mode == Modes::Tap) {
    // Left of the grid's first column; the camera's opening brings the view to it.
    BuildPlayer(e, cam, {-75, 10, 0});
    cam->transform().SetPosition({-72, 10, -10});
    follow->baseSize = settings::kTapBaseSize;
    follow->columnSizeFactor = settings::kTapColumnSizeFactor;
  } else {
    BuildPlayer(e, cam, {0, 0, 0});
    if (IsIOMode(mode)) {
      auto* magnets = genObj->AddComponent<ArenaSpawner>();
      magnets->enemy = MagnetFishTemplate();
      // As dense as the crowd: the magnets grow in number with the arena's area.
      magnets->count = static_cast<int>(std::lround(settings::kMagnetFish * growth * growth));
      magnets->allAtOnce = crowd > 0;
      gen->magnets = magnets->count;
    }
  }
}

}  // namespace deepfin
