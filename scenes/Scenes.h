#pragma once
// Scene registration: the start-up scene, the main menu and the three match scenes, in build
// order.

namespace engine {
class Engine;
}

namespace deepfin {

struct LaunchSettings;

void RegisterScenes(engine::Engine& e, const LaunchSettings& settings);

// Scene builders, also used by tests.
void BuildStartupScene(engine::Engine& e, const LaunchSettings& settings);
void BuildMenuScene(engine::Engine& e);
// With `bot`, a computer player steers the player's fish.
void BuildMatchScene(engine::Engine& e, bool bot = false);
// Game time at which the current match scene opened.
double MatchStartTime();

}  // namespace deepfin
