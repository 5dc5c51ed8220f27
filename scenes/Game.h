#pragma once
// The game as the app sees it: every template and scene registered on an engine, the choice of
// the first scene, and the summary of a run.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "profile/Enums.h"

namespace engine {
class Engine;
}

namespace deepfin {

struct LaunchSettings {
  std::string scene;          // empty: the main menu (or the mode's scene when a mode is given)
  std::optional<Modes> mode;  // the mode the menu hands to the match
  bool bot = false;           // a computer player steers the player's fish
  // With `bot`: open on the menu and play the mode through its buttons (the mode is then only
  // the one the bot picks, IO by default), then come back.
  bool throughMenu = false;
  // Above 0: every arena match holds this many enemies, placed at once, in an arena grown so
  // fish and field keep the densities of the usual one.
  int crowd = 0;
};

// "Tap", "IO", "Sword", "UnlimitedIO", "UnlimitedSword" (any letter case).
std::optional<Modes> ParseMode(std::string_view name);
const char* ModeName(Modes m);
// The scene a mode is played in.
const char* SceneOfMode(Modes m);
const char* DifficultyName(DifficulltyLevel d);

// Registers the resources and the scenes in build order (start-up, "MainMenu", "TapMode",
// "IOMode", "SwordMode") and loads the start-up scene. Returns an error message when the
// authored data is broken (the game cannot start), otherwise empty.
std::string StartGame(engine::Engine& e, const LaunchSettings& settings);

// How the current match stands: "won", "lost", "running", or "none" outside a match.
std::string MatchResult(engine::Engine& e);
// A match is on screen and it has ended (results or game over shown).
bool MatchOver(engine::Engine& e);
// The bot went through the menu, played its match and is back with nothing left to do.
bool BotTourFinished();

// A summary of the run so far: mode, result, the player's level and counters, the game time
// the match has lasted (of the match on screen, else of the one the bot last played), in the
// arena modes the player's place on the leaderboard (`rank`, else null) and its five biggest
// fish (`leaderboard`: `name` and `level` each, else empty), the game level and difficulty,
// what the bot did in the menu, frames, and the wall time the run took.
nlohmann::json RunReport(engine::Engine& e, double wallSeconds);

}  // namespace deepfin
