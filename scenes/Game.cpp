#include "scenes/Game.h"

#include <algorithm>
#include <cctype>

#include "arena/PlayerController.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "match/CompletePanel.h"
#include "match/FailPanel.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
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

std::string MatchResult(engine::Engine& e) {
  UiManager* ui = UiManager::instance.get();
  if (!ui || !GameManager::instance) return "none";
  if (CompletePanel* c = ui->completePanel.get(); c && c->opened) return c->failed ? "lost" : "won";
  if (ui->gameOverPanel && ui->gameOverPanel->activeInHierarchy()) return "lost";
  (void)e;
  return "running";
}

bool MatchOver(engine::Engine& e) {
  const std::string r = MatchResult(e);
  if (r != "won" && r != "lost") return false;
  // Over once the panel that ended the match has paid (its first frame), so a run that stops
  // here has the match counted in the profile and the results on screen.
  UiManager* ui = UiManager::instance.get();
  if (CompletePanel* c = ui->completePanel.get(); c && c->opened) return c->paid();
  const FailPanel* fail =
      ui->gameOverPanel ? ui->gameOverPanel->GetComponent<FailPanel>() : nullptr;
  return !fail || fail->paid();
}

nlohmann::json RunReport(engine::Engine& e, double wallSeconds) {
  nlohmann::json j;
  j["scene"] = e.activeSceneName();
  j["mode"] = ModeName(MenuManager::modeSelected);
  j["result"] = MatchResult(e);
  PlayerStat* p = GameManager::playerStats.get();
  j["playerLevel"] = p ? p->Level() : 0.0f;
  j["kills"] = p ? p->enemyKillCounter : 0;
  j["foodEaten"] = p ? p->foodAteNum : 0;
  j["gemsEaten"] = p ? p->gemsAteNum : 0;
  const UiManager* ui = UiManager::instance.get();
  const CompletePanel* results = ui ? ui->completePanel.get() : nullptr;
  j["coinsEarned"] = results && results->paid() ? results->coinsEarned : 0;
  j["timeSpent"] = GameManager::instance ? e.time().time - MatchStartTime() : 0.0;
  j["frames"] = e.time().frameCount;
  j["wallSeconds"] = wallSeconds;
  return j;
}

}  // namespace deepfin
