#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "profile/Constants.h"
#include "scenes/Art.h"
#include "scenes/Game.h"
#include "scenes/Startup.h"
#include "scenes/UiBuilder.h"
#include "services/AnalyticsManager.h"
#include "services/AndroidNotifications.h"
#include "services/GDPRScript.h"

namespace deepfin {

void BuildStartupScene(engine::Engine& e, const LaunchSettings& settings) {
  EnsureServices(e);
  // Analytics checks its dependencies from the first frame; consent is asked at once.
  AnalyticsManager::Ensure(e);
  GDPRScript::Ensure(e);
  // The return reminders, scheduled on its first frame.
  e.CreateObject("noti")->AddComponent<AndroidNotifications>();
  // The splash shown while the profile and the catalogue get ready.
  engine::GameObject* canvas = ui::MakeCanvas(e, "Splash");
  engine::GameObject* water =
      &ui::MakeImage(e, canvas, "Water", ui::kStretch, {}, {}, {1, 1, 1, 1}, art::SeaBackground())
           ->gameObject();
  ui::MakeText(e, water, "Title", ui::kCenter, {0, 30}, {500, 90}, "deepfin", 72,
               engine::Color::FromRgba8(255, 245, 200));
  ui::MakeText(e, water, "Loading", ui::kCenter, {0, -50}, {400, 40}, "Loading...", 24,
               engine::Color::FromRgba8(200, 230, 255));
  engine::GameObject* o = e.CreateObject("initializer");
  auto* init = o->AddComponent<Initializer>();
  init->nextScene = settings.scene;
  if (init->nextScene.empty() && settings.mode && !settings.throughMenu)
    init->nextScene = SceneOfMode(*settings.mode);
}

void RegisterScenes(engine::Engine& e, const LaunchSettings& settings) {
  e.RegisterScene("Startup", [settings](engine::Engine& en) { BuildStartupScene(en, settings); });
  e.RegisterScene(Constants::menuScene, [](engine::Engine& en) { BuildMenuScene(en); });
  for (const char* name :
       {Constants::tapLevelsScene, Constants::ioLevelsScene, Constants::swordLevelsScene})
    e.RegisterScene(name, [bot = settings.bot](engine::Engine& en) { BuildMatchScene(en, bot); });
}

}  // namespace deepfin
