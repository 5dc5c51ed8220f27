/*
 * Starts the game on an engine and reports how its match stands. StartGame registers the resources
 * and scenes, then loads the start-up scene. The result and report functions keep nothing
 * themselves: on each call they look up the live managers through static references, any of which
 * may be empty. RunReport builds on MatchReport, which builds on MatchResult, unless the bot holds
 * a finished match to report instead.
 */
#include "scenes/Game.h"

#include <algorithm>
#include <cctype>

#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "match/ArenaRoster.h"
#include "match/CompletePanel.h"
#include "match/FailPanel.h"
#include "match/GameManager.h"
#include "match/Leaderboard.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/StoredValues.h"
#include "scenes/BotTour.h"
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
// The one place that ties a mode to its name and scene. An unlimited mode shares its scene with
// the timed one, so a scene name alone does not tell the mode. A mode without a row gets "?" as
// its name and the menu as its scene.
constexpr ModeEntry kModes[] = {
    {Modes::Tap, "Tap", Constants::tapLevelsScene},
    {Modes::IO, "IO", Constants::ioLevelsScene},
    {Modes::Sword, "Sword", Constants::swordLevelsScene},
    {Modes::UnlimitedIO, "UnlimitedIO", Constants::ioLevelsScene},
    {Modes::UnlimitedSword, "UnlimitedSword", Constants::swordLevelsScene},
};

// The sizes are compared first because std::equal reads as many characters from b as a holds, and
// would run past the end of a shorter b.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for negative values other than EOF, which
           // a plain char can hold for non-ASCII bytes.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Only whole names match: "io" gives IO, while "Unlimited" or an empty string gives nullopt.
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
  BuildStorageNotice(e);
  // Has to happen before the scene loads at the end. Without a given mode the static keeps the
  // value it had.
  if (settings.mode && !settings.throughMenu) MenuManager::modeSelected = *settings.mode;
  if (settings.bot && settings.throughMenu) {
    auto* tour = e.CreateObject("BotTour")->AddComponent<BotTour>();
    tour->mode = settings.mode.value_or(Modes::IO);
  }
  return e.LoadSceneNow("Startup") ? std::string() : std::string("the start-up scene is missing");
}

std::string MatchResult(engine::Engine& e) {
  UiManager* ui = UiManager::instance.get();
  // Either manager missing counts as no match, so callers may ask at any time.
  if (!ui || !GameManager::instance) return "none";
  // Opened results decide before the game-over panel is looked at, and they can also mean a loss.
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
  // The pointer needs no check here: "won" and "lost" are returned only while a UiManager exists.
  if (CompletePanel* c = ui->completePanel.get(); c && c->opened) return c->paid();
  const FailPanel* fail =
      ui->gameOverPanel ? ui->gameOverPanel->GetComponent<FailPanel>() : nullptr;
  // With no FailPanel to wait for, the match is over at once.
  return !fail || fail->paid();
}

// The match on screen (or "none" with zeros outside a match).
static nlohmann::json MatchReport(engine::Engine& e) {
  nlohmann::json j;
  j["mode"] = ModeName(MenuManager::modeSelected);
  j["result"] = MatchResult(e);
  PlayerStat* p = GameManager::playerStats.get();
  j["playerLevel"] = p ? p->Level() : 0.0f;
  j["kills"] = p ? p->enemyKillCounter : 0;
  j["foodEaten"] = p ? p->foodAteNum : 0;
  j["gemsEaten"] = p ? p->gemsAteNum : 0;
  const UiManager* ui = UiManager::instance.get();
  const CompletePanel* results = ui ? ui->completePanel.get() : nullptr;
  // Stays 0 until the results panel has paid, even if it is already open.
  j["coinsEarned"] = results && results->paid() ? results->coinsEarned : 0;
  j["revives"] = ui ? ui->revives : 0;
  const GameManager* gm = GameManager::instance.get();
  // Game time, unlike the wallSeconds that RunReport adds.
  j["timeSpent"] = gm ? e.time().time - gm->matchStartTime : 0.0;
  // The arena's board as it stands now: the player's place and the five biggest fish.
  j["rank"] = nullptr;
  j["leaderboard"] = nlohmann::json::array();
  if (ArenaRoster* roster = ArenaRoster::instance.get()) {
    // Refreshed before the rank and ranking are read, so both come from the same standing.
    roster->Refresh();
    if (roster->playerRank() > 0) j["rank"] = roster->playerRank();
    const auto& ranking = roster->ranking();
    for (std::size_t i = 0; i < ranking.size() && i < static_cast<std::size_t>(Leaderboard::kTop);
         ++i)
      j["leaderboard"].push_back(
          {{"name", roster->NameOf(ranking[i])}, {"level", ranking[i].level}});
  }
  return j;
}

bool BotTourFinished() {
  const BotTour* tour = BotTour::instance.get();
  return tour && tour->finished();
}

const char* DifficultyName(DifficulltyLevel d) {
  switch (d) {
    case DifficulltyLevel::Easy:
      return "Easy";
    case DifficulltyLevel::Medium:
      return "Medium";
    case DifficulltyLevel::Hard:
      return "Hard";
    case DifficulltyLevel::VeryHard:
      return "VeryHard";
  }
  return "?";
}

nlohmann::json RunReport(engine::Engine& e, double wallSeconds) {
  nlohmann::json j;
  const BotTour* tour = BotTour::instance.get();
  // A live match wins over the bot's stored one. With neither, MatchReport supplies "none" and
  // zeros.
  if (!GameManager::instance && tour && !tour->lastMatch().is_null()) {
    // Back on the menu: the match the bot played.
    j = tour->lastMatch();
  } else {
    j = MatchReport(e);
  }
  // From here on the values describe the run as it is now, whichever branch filled the match part.
  j["scene"] = e.activeSceneName();
  j["gameLevel"] = ReadStoredInt(e.store(), Constants::gameLevelPref);
  j["difficulty"] = DifficultyName(MenuManager::difficulltyLevel);
  j["menuActions"] = tour ? nlohmann::json(tour->menuActions()) : nlohmann::json::array();
  // False while changes wait that could not be written (the pay of a match included).
  j["profileSaved"] = !e.store().Dirty();
  j["frames"] = e.time().frameCount;
  j["wallSeconds"] = wallSeconds;
  return j;
}

}  // namespace deepfin
