#pragma once
// Physics layers of the arena and which of them touch.
//
// Fish roots (enemies on Fish, the player's fish on Player) touch each other and swords; a
// food sensor touches only pickups and the magnet bonus fish. Pickups do not touch fish
// bodies. A sword is a fixture of its fish's own body, so it never touches that fish.

#include "engine/physics/Physics2D.h"

namespace deepfin::Layers {

inline constexpr int Fish = 8;
inline constexpr int Player = 9;
inline constexpr int FoodSensor = 10;
inline constexpr int Pickup = 11;
inline constexpr int Sword = 12;
inline constexpr int Bonus = 13;  // the magnet bonus fish: met through food sensors only

// Every fish body: the enemy search of the arena.
inline constexpr engine::LayerMask kFishMask = engine::LayerBit(Fish) | engine::LayerBit(Player);
// Enemy bodies only: the player's tap and its line of sight.
inline constexpr engine::LayerMask kEnemyMask = engine::LayerBit(Fish);

}  // namespace deepfin::Layers

namespace deepfin {

// Sets the collision matrix among the arena layers; other layers keep their settings.
void ConfigureArenaLayers(engine::Physics2D& physics);

}  // namespace deepfin
