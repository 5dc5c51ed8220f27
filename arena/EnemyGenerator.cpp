#include "arena/EnemyGenerator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "arena/DeadBodyPool.h"
#include "arena/EnemyStat.h"
#include "arena/EnemyStatBonus.h"
#include "arena/MeatPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "presentation/Moveable.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

constexpr float kGenFieldDelay = 0.01f;          // seconds of game time before the field is laid
constexpr float kGenSpawnGap = 0.1f;             // seconds of game time between two arena enemies
constexpr int kGenItemDraws = 1000;              // whole draw 0..999 per field item
constexpr int kGenLastCoinDraw = 989;            // draws above this make a gem: 10 in 1000
constexpr int kGenBodiesPerFish = 3;             // dead bodies built ahead: one per this many fish
constexpr int kGenBodiesMore = 16;               // and these more, for the small arenas' bursts
constexpr std::size_t kGenSequencesPerItem = 4;  // see LayField

bool GenFinite(float v) {
  return std::isfinite(v);
}

// Enemies an arena of `enemies` keeps on this device: all on a high device, a half on a mid
// one and a third on a low one.
int GenDeviceEnemies(int enemies) {
  switch (AdsManager::deviceCaliber) {
    case DeviceCaliber::midDevice:
      return enemies / 2;
    case DeviceCaliber::lowDevice:
      return enemies / 3;
    case DeviceCaliber::highDevice:
      break;
  }
  return enemies;
}

}  // namespace

void EnemyGenerator::Awake() {
  // A second generator replaces the registered one, so the scene always keeps one.
  if (EnemyGenerator* old = instance.get(); old && old != this) engine().Destroy(old);
  instance.Of(engine()) = this;
  mainCam = engine::Camera::main(engine());
  if (!mainCam) mainCam = engine().FindObjectOfType<engine::Camera>();
}

float EnemyGenerator::CrowdGrowth(int crowd, int enemies) {
  const int kept = std::max(1, GenDeviceEnemies(enemies));
  if (crowd <= kept) return 1;
  return std::sqrt(static_cast<float>(crowd) / static_cast<float>(kept));
}

void EnemyGenerator::Start() {
  foodCounter = foodCheckCounter;  // the first return comes after the scene's interval
  const int sceneEnemies = noOfEnemiesIO;
  switch (AdsManager::deviceCaliber) {
    case DeviceCaliber::midDevice:
      noOfEnemiesIO /= 2;
      foodCheckCounter *= 2;
      break;
    case DeviceCaliber::lowDevice:
      noOfEnemiesIO /= 3;
      foodCheckCounter *= 3;
      break;
    case DeviceCaliber::highDevice:
      break;
  }
  if (crowd > 0) {
    // As many more fish eat the field as the area grew, so it comes back as much faster.
    const float growth = CrowdGrowth(crowd, sceneEnemies);
    foodCheckCounter /= growth * growth;
    noOfEnemiesIO = crowd;
  }
  FindAttackers();
  const Modes mode = MenuManager::modeSelected;
  // Bodies for the deaths to come, built now rather than in the frames of the deaths. About a
  // third of the fish die within the time a body takes to fade in a busy arena; past that the
  // pool grows as it needs.
  if (GameManager* gm = GameManager::instance.get(); gm && IsArenaMode(mode)) {
    const int bodies = noOfEnemiesIO / kGenBodiesPerFish + kGenBodiesMore;
    DeadBodyPool::Reserve(engine(), gm->deadBody, bodies);
    // And the meat of as many deaths, in the sword modes.
    if (IsSwordMode(mode))
      MeatPool::Reserve(engine(), gm->meat, MeatPool::kPiecesPerDeath * bodies);
  }
  // Every fish may be waiting for a place and for its new level at once, each a sequence here.
  ReserveSequences(static_cast<std::size_t>(2 * std::max(0, noOfEnemiesIO) + kGenBodiesMore));
  placing_->reserve(static_cast<std::size_t>(std::max(0, noOfEnemiesIO) + kGenBodiesMore));
  if (mode == Modes::Tap) {
    StartSequence(LevelGrid());
  } else if (IsIOMode(mode)) {
    disabledFood.clear();
    StartSequence(FieldSequence());
  } else {
    EnemyGeneration();
  }
}

void EnemyGenerator::FindAttackers() {
  attackers.clear();
  if (enemies.empty()) return;
  // Copies built under an inactive holder run no hook (no Awake, no physics, no random level)
  // and go again at once; only the classes their templates set are read.
  engine::GameObject* probe = engine().CreateObject("EnemyClassProbe");
  probe->SetActive(false);
  for (const engine::Template& t : enemies) {
    if (!t) continue;
    engine::GameObject* copy = engine().Instantiate(t, probe);
    const EnemyStat* stat = copy ? copy->GetComponent<EnemyStat>() : nullptr;
    if (stat && stat->enemyDifficulty == EnemyDifficulty::mid) attackers.push_back(t);
    if (copy) engine().DestroyImmediate(copy);
  }
  engine().DestroyImmediate(probe);
}

void EnemyGenerator::Update() {
  if (!IsIOMode(MenuManager::modeSelected)) return;
  foodCounter -= engine().time().deltaTime;
  if (foodCounter >= 0) return;
  foodCounter = foodCheckCounter;
  while (!disabledFood.empty()) {
    engine::Ref<engine::GameObject> item = disabledFood.front();
    disabledFood.pop_front();
    if (item) {
      item->SetActive(true);
      break;
    }
  }
}

engine::Sequence EnemyGenerator::FieldSequence() {
  xValue = xCoords.x;
  yValue = yCoords.x;
  if (AdsManager::deviceCaliber != DeviceCaliber::highDevice) xIncrement *= 2;
  yIncrement *= 2;
  co_await engine::WaitSeconds(kGenFieldDelay);
  LayField();
  EnemyGeneration();
}

void EnemyGenerator::LayField() {
  if (!coins && !gems) {
    spdlog::warn("enemy generator: no coin or gem template; no field");
    return;
  }
  // The rows only end when an item reaches the top edge, and a row only when its cursor
  // passes the right edge: an empty rectangle or a spacing that is not positive never ends.
  const bool rectangleOk = GenFinite(xCoords.x) && GenFinite(xCoords.y) && GenFinite(yCoords.x) &&
                           GenFinite(yCoords.y) && xCoords.x < xCoords.y && yCoords.x < yCoords.y;
  const bool spacingOk =
      GenFinite(xIncrement) && GenFinite(yIncrement) && xIncrement > 0 && yIncrement > 0;
  if (!rectangleOk || !spacingOk) {
    spdlog::error(
        "enemy generator: arena ({}, {}) x ({}, {}) with spacing {} x {} cannot hold a field; "
        "no field",
        xCoords.x, xCoords.y, yCoords.x, yCoords.y, xIncrement, yIncrement);
    return;
  }
  engine::Random& rnd = engine().random();
  engine::GameObject* parent = &gameObject();
  int laid = 0;
  Moveable* pulled = nullptr;  // any item of the field, to make room for their pulls
  for (int a = 1; yValue < yCoords.y; ++a) {
    xValue = xCoords.x;
    for (int b = 0; xValue < xCoords.y; ++b) {
      if (laid == kMaxFieldItems) {
        spdlog::error("enemy generator: field stopped at {} items", kMaxFieldItems);
        return;
      }
      const float step = rnd.Range(0.5f * xIncrement, 1.5f * xIncrement);
      if (xValue + step == xValue) {
        spdlog::error("enemy generator: spacing {} is lost at x = {}; field stopped", step, xValue);
        return;
      }
      xValue += step;
      float y = yCoords.x + static_cast<float>(a) * yIncrement;
      if (b % 2 == 1) y += 0.5f * yIncrement;
      yValue = y;
      const bool coin = rnd.Range(0, kGenItemDraws) <= kGenLastCoinDraw;
      const engine::Template& item = coin ? coins : gems;
      // The walk ends each row at or past the right edge and the last rows past the top one;
      // nothing is laid out there, where no fish can swim to it.
      const bool inArena = xValue < xCoords.y && y < yCoords.y;
      if (item && inArena) {
        engine::GameObject* copy =
            engine().Instantiate(item, {xValue, y, 0}, engine::Quat::Identity(), parent);
        // An item pulled again (by more than one magnet fish in a step) before its stopped pulls
        // are cleared lists them all: room for a few now, so a pull in the match allocates
        // nothing.
        if (copy)
          for (const auto& c : copy->components())
            if (auto* behaviour = dynamic_cast<engine::Behaviour*>(c.get())) {
              behaviour->ReserveSequences(kGenSequencesPerItem);
              if (auto* m = dynamic_cast<Moveable*>(behaviour)) pulled = m;
            }
      }
      ++laid;
    }
  }
  // Room for the whole field eaten at once: eating never grows the queue.
  disabledFood.reserve(static_cast<std::size_t>(laid));
  // Pulls share their blocks with the fish's own timed work (attacks, deaths, fading bodies):
  // room for one per fish and a whole pull of every magnet on top (a pulled item follows its
  // fish until eaten, so the pulls of several magnets can be on their way at once), made
  // before the crowd swims.
  if (pulled)
    pulled->ReservePulls(static_cast<std::size_t>(std::max(0, noOfEnemiesIO)) +
                         static_cast<std::size_t>(std::max(1, magnets)) *
                             static_cast<std::size_t>(EnemyStatBonus::kMagnetCapacity));
}

void EnemyGenerator::EnemyGeneration() {
  StartSequence(EnemyGenerationSequence());
}

engine::Sequence EnemyGenerator::EnemyGenerationSequence() {
  if (noOfEnemiesIO > 0 && attackers.empty()) {
    spdlog::warn("enemy generator: no mid enemy template; no arena enemies");
    co_return;
  }
  for (int i = 0; i < noOfEnemiesIO; ++i) {
    const int count = static_cast<int>(attackers.size());
    engine::GameObject* copy = engine().Instantiate(attackers[engine().random().Range(0, count)]);
    temp = copy;
    if (copy) {
      copy->SetActive(false);
      SpawnOffScreen(copy->transform());
    }
    if (crowd <= 0) co_await engine::WaitSeconds(kGenSpawnGap);
  }
}

engine::Vec3 EnemyGenerator::ReturnRandomCoords() {
  return TolvarUtilities::ReturnRandomCoords(xCoords, yCoords);
}

void EnemyGenerator::SpawnOffScreen(engine::Transform& t) {
  StartSequence(SpawnOffScreenSequence(engine::Ref<engine::Transform>(&t)));
}

bool EnemyGenerator::IsPlacing(const engine::Transform& t) const {
  return std::any_of(placing_->begin(), placing_->end(),
                     [&](const engine::Ref<engine::Transform>& r) { return r.get() == &t; });
}

engine::Sequence EnemyGenerator::SpawnOffScreenSequence(engine::Ref<engine::Transform> t) {
  // Leaves the list however the sequence ends, also when it is stopped while waiting.
  struct Placing {
    std::weak_ptr<PlacingList> list;
    engine::Ref<engine::Transform> t;
    void Leave() {
      if (auto l = list.lock())
        std::erase_if(*l, [&](const engine::Ref<engine::Transform>& r) { return !r || r == t; });
    }
    ~Placing() { Leave(); }
  } placing{placing_, t};
  placing_->push_back(t);
  engine::Vec3 p = ReturnRandomCoords();
  // One try per frame: a camera that shows the whole arena keeps the object waiting, never
  // the frame.
  while (t) {
    engine::Camera* cam = mainCam.get();
    if (!cam || !TolvarUtilities::IsInCameraBounds(*cam, p)) {
      placing.Leave();
      t->SetPosition(p);
      t->gameObject().SetActive(true);
      co_return;
    }
    p = ReturnRandomCoords();
    co_await engine::NextFrame();
  }
}

void EnemyGenerator::AddToList(engine::GameObject& item) {
  disabledFood.push_back(&item);
}

void EnemyGenerator::DestroyFood() {
  // A copy: each destroy takes the child out of the list being walked.
  const std::vector<std::shared_ptr<engine::GameObject>> children = gameObject().children();
  for (const auto& child : children) engine().DestroyImmediate(child.get());
}

}  // namespace deepfin
