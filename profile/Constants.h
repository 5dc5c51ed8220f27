#pragma once
// Literals shared by every scene: profile keys, scene names, match lengths, the size limit and
// the experience rule.

namespace deepfin::Constants {

// Profile keys. Saved profiles hold these names, so they never change.
inline constexpr const char* coinsPref = "coins";
inline constexpr const char* gemsPref = "gems";
inline constexpr const char* xpPref = "XP";
inline constexpr const char* passXPPref = "HolidayPassXP";
inline constexpr const char* playerLevel = "playerLevel";
inline constexpr const char* currentFishPref = "Fish";    // also the fish ownership prefix
inline constexpr const char* currentCrownPref = "Crown";  // also the crown ownership prefix
inline constexpr const char* currentSwordPref = "Sword";  // also the sword ownership prefix
inline constexpr const char* dailyRewardClaimed = "DailyRewardClaimed_";
// The holiday pass's claims: these and the level.
inline constexpr const char* freePassRewardClaimed = "FreePassRewardClaimed";
inline constexpr const char* goldPassRewardClaimed = "GoldPassRewardClaimed";
inline constexpr const char* namePref = "Name";
inline constexpr const char* gameLevelPref = "gameLevel";  // the Tap level to play next
inline constexpr const char* levelsPlayedPref = "LevelsPlayed";
inline constexpr const char* gamesWonPref = "GamesWon";
inline constexpr const char* gamesLostPref = "GamesLost";
inline constexpr const char* userSessionPref = "UserSession";  // starts of the game
inline constexpr const char* ioTimePref = "IOTime";            // seconds bought for IO matches
inline constexpr const char* swordTimePref = "SwordTime";      // seconds bought for Sword matches
inline constexpr const char* powerUpPref = "3xPowerUp";        // 1: the next IO match starts at x10
// The results' reward fish: owned (currentFishPref and rewardFishId), and the progress towards
// it in percent, stored capped at 100.
inline constexpr const char* rewardFishOwnedPref = "Fish14";
inline constexpr const char* rewardFishProgressPref = "PlayerFishReward";
inline constexpr const char* reviewShownPref = "ReviewShown";
inline constexpr const char* videoFlagPref = "flag";  // 1 from a video's start to the focus back
inline constexpr const char* soundPref = "Sound";
inline constexpr const char* musicPref = "Music";
inline constexpr const char* leftHandedPref = "isLeft";  // the stick on the left
// What waits on the prize wheel: absent nothing, -1 a spin that has not landed, a slot's index
// that slot's unclaimed reward.
inline constexpr const char* wheelRewardWaitingPref = "WheelRewardWaiting";
// Dates and times, on the device's local clock.
inline constexpr const char* firstLoginDatePref = "FirstLoginDate";
inline constexpr const char* dailyPanelShownDatePref = "DailyRewardPanelShownDate";
inline constexpr const char* lastWheelSpinDatePref = "LastWheelSpinDate";  // the last free spin
// When the server clock was last deactivated (ISO form).
inline constexpr const char* lastDisabledTimePref = "LastDisabledTime";
// First-run hints, 1 once seen.
inline constexpr const char* levelsTutPref = "LevelsTut";
inline constexpr const char* ioTutPref = "IOTut";
inline constexpr const char* modeSelectionTutPref = "ModeSelectionTut";
inline constexpr const char* playBtnTutPref = "PlayBtnTut";
inline constexpr const char* upgradeTutPref = "UpgradeTut";
inline constexpr const char* howToPlayIOPref = "HowToPlayIO";
inline constexpr const char* howToPlaySwordPref = "HowToPlaySword";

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
inline constexpr int upgradeLevels = 2;         // player levels one upgrade adds

}  // namespace deepfin::Constants
