/*
 * Finds or creates an engine's published profile manager and routes changes to its totals.
 * Instance hands out the published object, and a newly created one goes through Awake, which seeds
 * the profile. The three setters share Change, which updates the store first and then raises the
 * event of that value.
 */
#include "profile/GlobalManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"
#include "profile/TimeManager.h"

namespace deepfin {
namespace {

engine::Template MakeGlobalManagerTemplate() {
  return engine::MakeTemplate(GlobalManager::kTemplateName,
                              [](engine::GameObject& o) { o.AddComponent<GlobalManager>(); });
}

}  // namespace

void RegisterProfileTemplates(engine::Engine& e) {
  e.resources().Register(MakeGlobalManagerTemplate());
  RegisterTimeTemplate(e);
}

GlobalManager* GlobalManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? Instance(*e) : nullptr;
}

GlobalManager* GlobalManager::Instance(engine::Engine& e) {
  engine::Ref<GlobalManager>& published = instance.Of(e);
  if (published) return published.get();
  // A manager already among the loaded objects is adopted, since a second copy would run Awake
  // again and count another session.
  if (!e.FindObjectOfType<GlobalManager>()) {
    engine::Template t = e.resources().Find(kTemplateName);
    if (!t) {
      spdlog::warn("profile manager: template '{}' was not registered; registering it now",
                   kTemplateName);
      RegisterProfileTemplates(e);
      t = e.resources().Find(kTemplateName);
    }
    e.Instantiate(t);
  }
  published = e.FindObjectOfType<GlobalManager>();
  return published.get();
}

void GlobalManager::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  engine::ProfileStore& s = engine().store();
  s.SetInt(Constants::ioTutPref, 1);
  AddToStoredInt(s, Constants::userSessionPref, 1);
  for (const char* prefix :
       {Constants::currentFishPref, Constants::currentCrownPref, Constants::currentSwordPref}) {
    const std::string key = std::string(prefix) + "0";
    // Only a missing key is written, so a stored value, even 0, survives later runs.
    if (!s.HasKey(key)) s.SetInt(key, 1);
  }
  if (!s.HasKey(Constants::playerLevel)) s.SetInt(Constants::playerLevel, 10);
}

void GlobalManager::Change(const char* key, int amount, engine::Event<int>& event) {
  // The sum is stored before the event is raised, so a listener reading the profile sees the new
  // total. With 30 coins and an amount of -50, the store and the event both get 0.
  event.Invoke(AddToStoredInt(engine().store(), key, amount));
}

void GlobalManager::SetCoins(int amount) {
  Change(Constants::coinsPref, amount, onCoinsChange);
}
void GlobalManager::SetGems(int amount) {
  Change(Constants::gemsPref, amount, onGemsChange);
}
void GlobalManager::SetXP(int amount) {
  Change(Constants::xpPref, amount, onXPChange);
}

}  // namespace deepfin
