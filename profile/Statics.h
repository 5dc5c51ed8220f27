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
};

}  // namespace deepfin
