#pragma once
// Test fish: the player's and an enemy's as the match scenes build them (physics body,
// trigger collider, stats, controller, a catalogue body), and bare prey for the enemy search.
// Register the catalogue first (deepfin::RegisterCatalogue).

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace deepfin {
class EnemyController;
class PlayerController;
class Stats;
}  // namespace deepfin

namespace deepfin::testing {

// On layer Player, tagged "Player", with a PlayerStat (isPlayer) and a PlayerController.
PlayerController* MakePlayer(engine::Engine& e, engine::Vec3 at = {});
// On layer Fish, with an EnemyStat and an EnemyController searching Fish and Player.
EnemyController* MakeEnemy(engine::Engine& e, engine::Vec3 at = {});
// A collider on layer Fish with a plain Stats at `level`, for the search to find.
Stats* MakePrey(engine::Engine& e, engine::Vec3 at, float level);

}  // namespace deepfin::testing
