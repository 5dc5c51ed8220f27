#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "scenes/Startup.h"

namespace deepfin {

void BuildStartupScene(engine::Engine& e, const LaunchSettings& settings) {
  EnsureServices(e);
  engine::GameObject* o = e.CreateObject("initializer");
  auto* init = o->AddComponent<Initializer>();
  init->nextScene = settings.scene;
  if (init->nextScene.empty() && settings.mode) init->nextScene = SceneOfMode(*settings.mode);
}

void RegisterScenes(engine::Engine& e, const LaunchSettings& settings) {
  e.RegisterScene("Startup", [settings](engine::Engine& en) { BuildStartupScene(en, settings); });
  e.RegisterScene(Constants::menuScene, [](engine::Engine& en) { BuildMenuScene(en); });
  for (const char* name :
       {Constants::tapLevelsScene, Constants::ioLevelsScene, Constants::swordLevelsScene})
    e.RegisterScene(name, [bot = settings.bot](engine::Engine& en) { BuildMatchScene(en, bot); });
}

}  // namespace deepfin
