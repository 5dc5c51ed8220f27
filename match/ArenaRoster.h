#pragma once
// The fish of an arena match as the leaderboard, the minimap and the danger arrows see them:
// the player and every enemy, each enemy with a name drawn for this match. The scene is
// looked at a few times a second (the enemies are its root objects carrying an EnemyStat;
// the magnet bonus fish is not one of them); between two looks the entries keep pointing at
// the same fish, so their levels and positions read live. An enemy that dies and comes back
// is the same object and keeps its name.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"

namespace deepfin {

class Stats;

class ArenaRoster : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<ArenaRoster>> instance;

  struct Fish {
    engine::Ref<Stats> stats;
    std::string name;
    bool player = false;
    bool inPlay = false;  // shown and alive at the last look
  };
  // One place of the ranking: an index into fish() and the level it was ranked at.
  struct Standing {
    int fish = 0;
    float level = 0;
    bool player = false;
  };

  float refreshSeconds = 0.25f;  // game seconds between two looks at the scene
  // The player's name on the board; empty reads "You".
  std::string playerName;

  // Looks at the scene now and ranks what is in play.
  void Refresh();
  const std::vector<Fish>& fish() const { return fish_; }
  // The fish in play by level, biggest first (the player before enemies of its level: it wins
  // ties), as of the last look.
  const std::vector<Standing>& ranking() const { return ranking_; }
  // The player's place in ranking(), from 1; 0 without a player.
  int playerRank() const { return playerRank_; }
  // Raised by every look, so a view redraws only when something may have changed.
  std::uint64_t version() const { return version_; }
  // The name a standing shows.
  const std::string& NameOf(const Standing& s) const;
  // Orders standings as ranking() is ordered.
  static void Rank(std::vector<Standing>& standings);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<Fish> fish_;
  std::vector<Standing> ranking_;
  std::vector<int> nameOrder_;
  std::vector<const Stats*> known_;  // the roster's fish by address, sorted, during a look
  // Each root as of the last look, by its place among the roots: a root seen there before with
  // the same structure stamp has the same components, so it is on the roster already or
  // carries no enemy, and is passed over without a look at its components.
  struct SeenRoot {
    const engine::GameObject* object = nullptr;  // compared, never read: it may have gone
    std::uint64_t stamp = 0;
  };
  std::vector<SeenRoot> seenRoots_;
  int namesGiven_ = 0;
  int playerRank_ = 0;
  float untilRefresh_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace deepfin
