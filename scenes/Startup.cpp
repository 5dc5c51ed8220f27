#include "scenes/Startup.h"

#include "engine/core/Engine.h"
#include "profile/DatabaseManager.h"
#include "profile/GlobalManager.h"

namespace deepfin {

void Initializer::Awake() {
  GlobalManager::Instance();
  DatabaseManager::Instance();
}

void Initializer::Start() {
  StartSequence(OpenNextScene());
}

engine::Sequence Initializer::OpenNextScene() {
  co_await engine::WaitRealSeconds(delay);
  if (nextScene.empty())
    engine().LoadScene(engine().activeSceneIndex() + 1);
  else
    engine().LoadScene(nextScene);
}

}  // namespace deepfin
