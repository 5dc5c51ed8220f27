#include "arena/EnemyGenerator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "menu/MenuManager.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"

namespace deepfin {

void EnemyGenerator::Awake() {
  // A second generator replaces the registered one, so the scene always keeps one.
  if (EnemyGenerator* old = instance.get(); old && old != this) engine().Destroy(old);
  instance = this;
  mainCam = engine::Camera::main();
  if (!mainCam) mainCam = engine().FindObjectOfType<engine::Camera>();
}

void EnemyGenerator::Start() {
  foodCounter = foodCheckCounter;
  if (AdsManager::deviceCaliber == DeviceCaliber::midDevice) foodCheckCounter *= 2;
  if (AdsManager::deviceCaliber == DeviceCaliber::lowDevice) foodCheckCounter *= 3;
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
  disabledFood.emplace_back(&item);
}

}  // namespace deepfin
