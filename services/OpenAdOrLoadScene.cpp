/*
 * Runs a chain of timed waits from Start that requests a rewarded video and later activates an
 * object, while Next moves on by scene index.
 */
#include "services/OpenAdOrLoadScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/AdsManager.h"

namespace deepfin {

void OpenAdOrLoadScene::Start() {
  StartSequence(Begin());
}

// Every wait is in game time.
engine::Sequence OpenAdOrLoadScene::Begin() {
  co_await engine::WaitSeconds(0.1f);
  co_await InitializeAds();
}

engine::Sequence OpenAdOrLoadScene::InitializeAds() {
  co_await engine::WaitSeconds(0.5f);
  co_await engine::WaitSeconds(0.5f);
  co_await engine::WaitSeconds(1);
  if (AdsManager* ads = AdsManager::instance.get()) ads->RequestRewarded();
  co_await engine::WaitSeconds(1);
  // Reached about 3.1 seconds in, whether or not a video was requested or has loaded.
  engine::SetActive(noti, true);
}

void OpenAdOrLoadScene::Next() {
  engine().LoadScene(engine().activeSceneIndex() + 1);
}

}  // namespace deepfin
