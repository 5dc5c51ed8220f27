#pragma once
// The one object of a match scene that knows how a match starts and ends: finds and publishes
// the player, holds the templates dying fish leave behind, and decides game over, revives,
// loss and completion.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class ProfileStore;
}  // namespace engine

namespace deepfin {

class CameraFollow;
class PlayerController;
class PlayerStat;

class GameManager : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<GameManager>> instance;
  static inline const engine::EngineStatic<engine::Ref<PlayerController>> playerController;
  static inline const engine::EngineStatic<engine::Ref<PlayerStat>> playerStats;

  float levelMultiplier = 3000;
  engine::Ref<engine::GameObject> player;
  engine::Ref<CameraFollow> camFollow;
  engine::Template deadBody;
  engine::Template meat;
  engine::Template difficultyIncreaser;
  bool reviveAdShown = false;
  bool revivedWithCharm = false;
  bool freeRevivePanelShown = false;
  bool charmRevivePanelShown = false;
  double matchStartTime = 0;  // game time at which the match scene opened

  void GameOver();
  // The match has been won or lost (its results are on the way or shown).
  bool matchEnded() const { return matchEnded_; }
  void LevelFail();
  void LevelComplete();
  void IOPower3XBtn();
  void QuitYes();

  // What a match scene takes before it is built, however it was opened (the menu, the command
  // line, another go from the results): MenuManager::gameLevel from "gameLevel";
  // MenuManager::playerLevel from "playerLevel" (at least 1) unless something set it this run
  // (the menu, or a boss's level that a replay keeps); and, unless the menu opened this match,
  // the difficulty the menu would hand on, so an endless match's raised difficulty does not
  // carry into the next match. Clears MenuManager::matchFromMenu.
  static void TakeStartingState(const engine::ProfileStore& store);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // A match ends once: a later LevelFail or LevelComplete (the clock running out behind a
  // revive panel that then closes) is ignored, so the results never pay or count twice.
  bool EndMatch(const char* how);
  engine::Sequence LevelFailDelay();
  engine::Sequence LevelCompleteDelay(bool hasFailed);
  bool matchEnded_ = false;
};

}  // namespace deepfin
