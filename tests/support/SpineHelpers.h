#pragma once
// Small builders for match tests: a tiny catalogue, bare fish, pickups and a match scene with
// its manager, HUD panels and spawner. Every builder runs the objects' creation hooks before
// it returns; first-frame hooks run at the next frame.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "profile/Enums.h"

namespace engine {
class Animator;
class Camera;
class CircleCollider2D;
class Slider;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace deepfin {
class CharacterController;
class EnemyGenerator;
class FoodDetector;
class GameManager;
class PlayerController;
class PlayerStat;
class Stats;
class UiManager;
}  // namespace deepfin

namespace deepfin::testing {

// One fish body (with crown and sword points), one crown and one sword, as the catalogue
// manager's data.
void InstallCatalogue(engine::Engine& e);
// A fish body as the tests' catalogue makes it: sprite, animator, FishData with crown and sword
// points.
void BuildBareBody(engine::GameObject& o);

struct Fish {
  engine::GameObject* root = nullptr;
  Stats* stats = nullptr;
  CharacterController* controller = nullptr;
  engine::CircleCollider2D* collider = nullptr;  // the root's trigger
  engine::GameObject* sensor = nullptr;          // food sensor child
  engine::CircleCollider2D* sensorCollider = nullptr;
  engine::GameObject* shield = nullptr;
  engine::Text* label = nullptr;

  engine::GameObject* body() const;
  engine::SpriteRenderer* sprite() const;
  engine::Animator* animator() const;
  bool alive() const { return root->activeInHierarchy(); }
};

// The player's fish: tagged "Player", PlayerController and PlayerStat, body from the catalogue.
Fish BarePlayer(engine::Engine& e, engine::Vec3 position = {});
// An enemy: EnemyStat of `difficulty` on a base CharacterController (no steering).
Fish BareEnemy(engine::Engine& e, engine::Vec3 position = {},
               EnemyDifficulty difficulty = EnemyDifficulty::mid);
// The magnet bonus fish.
Fish BareBonusFish(engine::Engine& e, engine::Vec3 position = {});

// A pickup tagged `tag` ("Food", "Gem", "Meat", ...) with a trigger and a Moveable.
engine::GameObject* MakePickup(engine::Engine& e, const char* tag, engine::Vec3 position = {});

struct Match {
  GameManager* manager = nullptr;
  UiManager* ui = nullptr;
  EnemyGenerator* generator = nullptr;
  engine::Camera* camera = nullptr;
  engine::Slider* boost = nullptr;              // maximum 1, starts at 0
  engine::GameObject* notifications = nullptr;  // three children
};

// The arena's collision layers; a GameManager with dead-body and meat templates, UiManager with
// every panel hidden, a timer, a boost meter and three multi-kill notices, the spawner and a camera
// at the origin (orthographic size 5).
Match MakeMatch(engine::Engine& e);

// Dead bodies and meat copies made so far.
int CountNamed(engine::Engine& e, const std::string& name);
// Those of them in play (kept ones wait inactive).
int CountInPlay(engine::Engine& e, const std::string& name);

}  // namespace deepfin::testing
