#include "scenes/Game.h"

#include <algorithm>
#include <cctype>

#include "arena/PlayerController.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "scenes/Catalogue.h"
#include "scenes/Scenes.h"
#include "scenes/Startup.h"

namespace deepfin {
namespace {

struct ModeEntry {
  Modes mode;
  const char* name;
  const char* scene;
};
constexpr ModeEntry kModes[] = {
    {Modes::Tap, "Tap", Constants::tapLevelsScene},
    {Modes::IO, "IO", Constants::ioLevelsScene},
    {Modes::Sword, "Sword", Constants::swordLevelsScene},
    {Modes::UnlimitedIO, "UnlimitedIO", Constants::ioLevelsScene},
    {Modes::UnlimitedSword, "UnlimitedSword", Constants::swordLevelsScene},
};

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<Modes> ParseMode(std::string_view name) {
  for (const auto& m : kModes)
    if (SameLetters(name, m.name)) return m.mode;
  return std::nullopt;
}

const char* ModeName(Modes m) {
  for (const auto& e : kModes)
    if (e.mode == m) return e.name;
  return "?";
}

const char* SceneOfMode(Modes m) {
  for (const auto& e : kModes)
    if (e.mode == m) return e.scene;
  return Constants::menuScene;
}

std::string StartGame(engine::Engine& e, const LaunchSettings& settings) {
  std::string error = RegisterCatalogue(e);
  if (!error.empty()) return error;
  RegisterProfileTemplates(e);
  RegisterScenes(e, settings);
  if (settings.mode) MenuManager::modeSelected = *settings.mode;
  return e.LoadSceneNow("Startup") ? std::string() : std::string("the start-up scene is missing");
}

nlohmann::json RunReport(engine::Engine& e) {
  nlohmann::json j;
  j["scene"] = e.activeSceneName();
  j["mode"] = ModeName(MenuManager::modeSelected);
  j["frames"] = e.time().frameCount;
  j["clockSeconds"] = e.time().unscaledTime;
  j["gameSeconds"] = e.time().time;
  j["timeScale"] = e.time().timeScale;
  if (PlayerStat* p = GameManager::playerStats.get()) {
    j["player"] = {{"level", p->Level()},
                   {"alive", p->gameObject().activeInHierarchy()},
                   {"kills", p->enemyKillCounter},
                   {"food", p->foodAteNum},
                   {"gems", p->gemsAteNum}};
  }
  return j;
}

}  // namespace deepfin
