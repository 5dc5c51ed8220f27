/*
 * Puts the game's static state back in one call, mostly by handing over to each class's own
 * ResetStatics.
 */
#include "scenes/GameStatics.h"

// Add every new static of the game here.
#include "arena/DeadBodyPool.h"
#include "arena/EnemyGenerator.h"
#include "arena/MeatPool.h"
#include "arena/PlayerStat.h"
#include "match/ArenaRoster.h"
#include "match/GameManager.h"
#include "match/HudKeepOut.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "menu/RevealCard.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundManager.h"
#include "presentation/TimeStopOnEnable.h"
#include "profile/DatabaseManager.h"
#include "profile/GlobalManager.h"
#include "profile/TimeManager.h"
#include "scenes/BotTour.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/GDPRScript.h"
#include "services/InAppReviewManager.h"
#include "services/MemoryCheck.h"

namespace deepfin {

// A static missed here leaks into the next game of the process. StartGame, for example, writes
// MenuManager::modeSelected only when a mode is given and the menu is skipped, so an old choice
// would otherwise stand.
void ResetGameStatics() {
  MenuManager::ResetStatics();
  BotTour::ResetStatics();
  AdsManager::ResetStatics();
  GameManager::ResetStatics();
  UiManager::ResetStatics();
  EnemyGenerator::ResetStatics();
  DeadBodyPool::ResetStatics();
  MeatPool::ResetStatics();
  DatabaseManager::ResetStatics();
  GlobalManager::ResetStatics();
  TimeManager::ResetStatics();
  InAppReviewManager::ResetStatics();
  MemoryCheck::ResetStatics();
  AnalyticsManager::ResetStatics();
  GDPRScript::ResetStatics();
  // Set directly instead of through a ResetStatics, so a different start value for this field has
  // to be changed here too.
  PlayerStat::currentColumnNum = 0;
  SoundManager::ResetStatics();
  SettingsPanel::ResetStatics();
  TimeStopOnEnable::ResetStatics();
  ArenaRoster::ResetStatics();
  HudKeepOut::ResetStatics();
  RevealCard::ResetStatics();
}

}  // namespace deepfin
