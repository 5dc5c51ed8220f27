#include "scenes/Scenes.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "presentation/SceneFade.h"
#include "presentation/TransitionScript.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "scenes/Art.h"
#include "scenes/Game.h"
#include "scenes/Startup.h"
#include "scenes/UiBuilder.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AndroidNotifications.h"
#include "services/GDPRScript.h"
#include "services/OpenAdOrLoadScene.h"

namespace deepfin {
namespace {

// The object of `templateName`, inactive, under `parent`; an empty one named `name` when the
// template is not registered.
engine::GameObject* Dormant(engine::Engine& e, const char* templateName, const char* name,
                            engine::GameObject* parent) {
  engine::Engine::ConstructionScope scope(e);
  engine::GameObject* o = nullptr;
  if (engine::Template t = e.resources().Find(templateName))
    o = e.Instantiate(t, parent);
  else
    o = e.CreateObject(name, parent);
  o->SetActive(false);
  return o;
}

}  // namespace

void BuildStartupScene(engine::Engine& e, const LaunchSettings& settings) {
  // Analytics checks its dependencies from the first frame; consent is asked at once.
  AnalyticsManager::Ensure(e);
  GDPRScript::Ensure(e);
  // The splash a player sees while the services start.
  engine::GameObject* canvas = ui::MakeCanvas(e, "Splash");
  engine::GameObject* water =
      &ui::MakeImage(e, canvas, "Water", ui::kStretch, {}, {}, {1, 1, 1, 1}, art::SeaBackground())
           ->gameObject();
  ui::MakeText(e, water, "Title", ui::kCenter, {0, 30}, {500, 90}, "deepfin", 72,
               engine::Color::FromRgba8(255, 245, 200));
  ui::MakeText(e, water, "Loading", ui::kCenter, {0, -50}, {400, 40}, "Loading...", 24,
               engine::Color::FromRgba8(200, 230, 255));

  auto* init = e.CreateObject("initializer")->AddComponent<Initializer>();
  if (!AdsManager::instance) {
    engine::GameObject* adm = MakeServices(e, false);
    auto* ads = adm->GetComponent<AdsManager>();
    ads->launch = true;
    ads->nextScene = settings.scene;
    if (ads->nextScene.empty() && settings.mode && !settings.throughMenu)
      ads->nextScene = SceneOfMode(*settings.mode);
    init->adm = adm;
  }
  if (AdsManager* ads = init->adm ? init->adm->GetComponent<AdsManager>() : nullptr;
      ads && !ads->nextScene.empty() && ads->nextScene != Constants::menuScene) {
    // A launch straight into a match skips the menu, where the profile manager is first used:
    // it is made now, so that a first run starts the match with the profile's first values.
    GlobalManager::Instance(e);
  } else {
    init->globalmanager = Dormant(e, GlobalManager::kTemplateName, "globalmanager", nullptr);
  }

  // Once per app run: kept across loads, so it runs to its end whatever opens next.
  engine::GameObject* path = e.CreateObject("OpenAdOrLoadScene");
  e.DontDestroyOnLoad(path);
  auto* open = path->AddComponent<OpenAdOrLoadScene>();
  // The return reminders, scheduled when the start-up path wakes them (the device class is
  // known by then).
  if (!e.resources().Find(OpenAdOrLoadScene::kRemindersTemplate))
    e.resources().Register(engine::MakeTemplate(
        OpenAdOrLoadScene::kRemindersTemplate,
        [](engine::GameObject& o) { o.AddComponent<AndroidNotifications>(); }));
  open->noti = Dormant(e, OpenAdOrLoadScene::kRemindersTemplate, "noti", path);
}

void BuildSceneFade(engine::Engine& e) {
  engine::GameObject* canvas = ui::MakeCanvas(e, "SceneFadeCanvas", kSceneFadeOrder);
  engine::Image* veil = ui::MakeImage(e, canvas, "SceneFade", ui::kStretch, {}, {},
                                      engine::Color::FromRgba8(8, 36, 64, 255), art::Square());
  veil->raycastTarget = false;
  veil->gameObject().AddComponent<SceneFade>();
  veil->gameObject().AddComponent<TransitionScript>()->temp = canvas;
}

void RegisterScenes(engine::Engine& e, const LaunchSettings& settings) {
  e.RegisterScene("Startup", [settings](engine::Engine& en) { BuildStartupScene(en, settings); });
  // Whether a match was the last scene built: the menu then comes straight from play.
  auto afterMatch = std::make_shared<bool>(false);
  e.RegisterScene(Constants::menuScene, [afterMatch](engine::Engine& en) {
    BuildMenuScene(en, std::exchange(*afterMatch, false));
    BuildSceneFade(en);
  });
  for (const char* name :
       {Constants::tapLevelsScene, Constants::ioLevelsScene, Constants::swordLevelsScene})
    e.RegisterScene(name,
                    [bot = settings.bot, crowd = settings.crowd, afterMatch](engine::Engine& en) {
                      *afterMatch = true;
                      BuildMatchScene(en, bot, crowd);
                      BuildSceneFade(en);
                    });
}

}  // namespace deepfin
