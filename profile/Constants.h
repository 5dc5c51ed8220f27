#pragma once
// Literals shared by every scene: profile keys, scene names, match lengths, the size limit and
// the experience rule.

namespace deepfin::Constants {

inline constexpr const char* coinsPref = "coins";
inline constexpr const char* gemsPref = "gems";
inline constexpr const char* xpPref = "XP";
inline constexpr const char* passXPPref = "HolidayPassXP";
inline constexpr const char* playerLevel = "playerLevel";
inline constexpr const char* currentFishPref = "Fish";    // also the fish ownership prefix
inline constexpr const char* currentCrownPref = "Crown";  // also the crown ownership prefix
inline constexpr const char* currentSwordPref = "Sword";  // also the sword ownership prefix
inline constexpr const char* dailyRewardClaimed = "DailyRewardClaimed_";

inline constexpr const char* menuScene = "MainMenu";
inline constexpr const char* tapLevelsScene = "TapMode";
inline constexpr const char* ioLevelsScene = "IOMode";
inline constexpr const char* swordLevelsScene = "SwordMode";

inline constexpr int rewardFishId = 14;         // the fish the results' bar leads to
inline constexpr int ioBaseTime = 90;           // seconds; "IOTime" is added
inline constexpr int swordBaseTime = 90;        // seconds; "SwordTime" is added
inline constexpr float maxFishSize = 2.0f;      // scale per axis
inline constexpr int playerBaseXP = 50;         // experience needed at level 0
inline constexpr int playerLevelInterval = 50;  // extra experience per level

}  // namespace deepfin::Constants
