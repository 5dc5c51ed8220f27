#pragma once
// The tunable values of the match scenes, in one place: the arena, the crowd, the field, the
// Tap grid, speeds and the camera. Chosen for a phone-sized landscape view where the camera
// shows about 25 x 14 world units at the start of a match.

#include "engine/core/Math.h"

namespace deepfin::settings {

// Arena rectangle: far beyond the camera's view, so fish come and go off screen.
inline constexpr engine::Vec2 kArenaX{-80, 80};
inline constexpr engine::Vec2 kArenaY{-45, 45};

// Enemies kept in an arena match on a high device (halved on mid, a third on low).
inline constexpr int kEnemies = 48;
inline constexpr int kSwordEnemies = 28;
// Magnet bonus fish wandering an IO arena.
inline constexpr int kMagnetFish = 3;
// Field of coins and gems (IO): mean spacing in a row, and the row spacing (doubled by the
// layout on every device), in world units. About 1,900 items on a high device.
inline constexpr float kFieldXIncrement = 3.0f;
inline constexpr float kFieldYIncrement = 1.25f;
inline constexpr float kFoodReturnSeconds = 1.0f;

// Fish.
inline constexpr float kPlayerSpeed = 10;      // units per second
inline constexpr float kEnemySpeed = 7;        // units per second; enemies boost to 1.2 x
inline constexpr float kEnemyTurn = 4;         // turning rate of enemies
inline constexpr float kFishRadius = 0.55f;    // body collider at scale 1
inline constexpr float kSensorRadius = 0.75f;  // food sensor at scale 1
inline constexpr float kGrowthSpeed = 1.5f;    // Tap growth, scale units per second
inline constexpr float kLevelMultiplier = 3000;
// Levels a field item gives below level 500 (above, that many percent of the level).
inline constexpr float kPlayerFood = 2;
inline constexpr float kEnemyFood = 0.5f;

// Tap level grid.
inline constexpr float kColumnDistance = 8;
inline constexpr float kColumnScaleFactor = 0.2f;
inline constexpr float kColumnSpaceFactor = 1.0f;
inline constexpr float kRowSpaceFactor = 0.5f;
inline constexpr int kMaxRows = 6;
inline constexpr int kMaxColumns = 8;

// Camera.
inline constexpr float kArenaCameraSize = 7;  // at the start of an arena match
inline constexpr float kPlayerSizeFactor = 3;
inline constexpr float kTapColumnSizeFactor = 2;
inline constexpr float kTapBaseSize = 5;

}  // namespace deepfin::settings
