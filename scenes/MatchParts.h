#pragma once
// The pieces the match scenes are assembled from.

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "profile/Enums.h"
#include "scenes/MatchSettings.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace deepfin {

class UiManager;

// The player's fish at `at`: controller, stats, food sensor, shield, label and effects.
engine::GameObject* BuildPlayer(engine::Engine& e, engine::Camera* cam, engine::Vec3 at);
// An enemy fish wearing a random catalogue body.
engine::Template EnemyTemplate(EnemyDifficulty difficulty);
// A field item tagged "Food" or "Gem", which the magnet bonus fish can pull (Moveable).
engine::Template PickupTemplate(const char* name, const char* tag, engine::Sprite sprite,
                                float radius);
engine::Template DeadBodyTemplate();
engine::Template MeatTemplate();
// The shield that hugs a fish's length, 2.5 x 1.6 world units at scale 1, white for tinting.
engine::Sprite ShieldSprite();
// A piece of meat: variant 0 is the usual one, 1 and 2 look otherwise (any number wraps round).
engine::Sprite MeatPiece(int variant);
// An inactive burst of particles under `owner`, playing whenever it is shown.
engine::ParticleSystem* AddBurst(engine::Engine& e, engine::GameObject* owner, const char* name,
                                 engine::Color color);

// The scenery behind a match: sunlight and a far kelp forest among reef outcrops that drift by in
// parallax, and in an arena plants and rocks along the sea floor. Sprites only, no colliders.
// Build it after the camera and its follower (see ParallaxLayer).
void BuildDecor(engine::Engine& e, bool arena);
// The same scenery, still, behind the menu's fish.
void BuildMenuDecor(engine::Engine& e);

// The HUD canvas with its UiManager.
UiManager* BuildHud(engine::Engine& e, Modes mode);
// The pause button, key and panel of the HUD.
void BuildPausePanel(engine::Engine& e, UiManager* uim);
// The arena's aids at the back of the HUD (arena modes only): leaderboard, minimap, danger
// arrows, the first match's how-to-play hint; and the HUD pieces they keep clear of.
void BuildArenaAids(engine::Engine& e, UiManager* uim, Modes mode);

}  // namespace deepfin
