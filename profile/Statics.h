#pragma once
// The experience rule of player levels.

namespace deepfin {

class Statics {
 public:
  // Experience needed to go from `level` to `level` + 1: playerLevelInterval x level +
  // playerBaseXP (50 x level + 50; level 10 needs 550). Levels below 0 need as much as level 0,
  // so a spender loop over this rule always spends something; huge levels saturate at the
  // largest int.
  static int XpRequiredForLevel(int level);

  // What `xp` buys from `level` on when each level is paid with XpRequiredForLevel in turn
  // while the experience lasts and the level stays below the largest int: the levels gained
  // and the experience they cost. Computed in closed form, so any stored experience is turned
  // into levels in constant time. `level` below 0 counts as 0, `xp` below 0 buys nothing.
  struct LevelUp {
    int levels = 0;
    int cost = 0;
  };
  static LevelUp LevelsFromXP(int level, int xp);
};

}  // namespace deepfin
