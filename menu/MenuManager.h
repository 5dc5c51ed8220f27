#pragma once
// The main menu's manager: the choices the menu hands to a match (statics that live as long as
// the app, memory only), the date work once the server clock knows the day, the player's level
// from experience and its upgrade, the modes (some behind a video), the panel switching and the
// store links.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/DeviceClock.h"
#include "profile/Enums.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace deepfin {

class PlayerController;
class SettingsPanel;
class SpinningWheel;

class MenuManager : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<MenuManager>> instance;
  static inline const engine::EngineStatic<int> playerLevel{0};
  static inline const engine::EngineStatic<int> gameLevel{0};
  static inline const engine::EngineStatic<Modes> modeSelected{Modes::IO};
  static inline const engine::EngineStatic<DifficulltyLevel> difficulltyLevel{
      DifficulltyLevel::Easy};
  // Set when the menu opens a match (a mode button or a mode's video); a match opened any other
  // way (the command line, another go from the results) takes the difficulty the menu would
  // set, and every match clears it.
  static inline const engine::EngineStatic<bool> matchFromMenu{false};

  // Price of the next upgrade in coins: playerLevel x 30.
  int coinsRequiredForLevelUp = 0;

  // Scene objects (any may be unset).
  engine::Ref<engine::GameObject> upgradeBtn;  // child 1: the video variant, child 2: coins
  engine::Ref<engine::GameObject> playBtnTut;
  engine::Ref<engine::GameObject> upgradeTut;
  engine::Ref<engine::GameObject> mainMenuPanel;
  engine::Ref<engine::GameObject> modeSelectionPanel;
  engine::Ref<engine::GameObject> shopPanel;
  engine::Ref<engine::GameObject> passPanel;
  engine::Ref<engine::GameObject> levelUpUIParticles;
  engine::Ref<engine::GameObject> levelUpPlayerParticles;
  engine::Ref<engine::GameObject> passBtn;
  engine::Ref<engine::GameObject> dailyRewardBtnn;
  engine::Ref<engine::GameObject> stopAllInput;  // while shown the menu takes no input
  engine::Ref<engine::Text> playerLevelTxt;
  engine::Ref<engine::Text> xpNeededTxt;
  engine::Ref<engine::Text> gameLevelTxt;
  engine::Ref<engine::Slider> xpNeededSlider;
  engine::Ref<engine::Text> ioTimerText;
  engine::Ref<engine::Text> swordTimerText;
  engine::Ref<SettingsPanel> settings;
  engine::Ref<SpinningWheel> spinWheel;            // the video spin's grant starts it
  engine::Ref<PlayerController> playerController;  // the fish shown in the menu

  // First day of the holiday pass (UTC), set in the scene.
  int passStartingYear = 2026, passStartingMonth = 12, passStartingDay = 24;
  // The pass window [start, end), known once the server date is.
  engine::DateTime passStartingDate{};
  engine::DateTime passEndingDate{};
  // The first menu visit with a known server date; the earliest date until then.
  engine::DateTime firstLoginDate = std::chrono::sys_days{std::chrono::year{1} / 1 / 1};

  // Store pages, from the settings.
  std::string rateUsUrl;
  std::string moreGamesUrl;

  // Main panel -> mode selection, under the loading cover.
  void PlayBtn();
  // 0 Tap, 1 IO, 2 Sword: remembers the mode, shows the loading cover and loads its scene. Any
  // other number remembers it and shows the cover, but loads nothing.
  void ModeSelect(int modeNum);
  // The video-gated mode options (nothing when no video is ready).
  void InfiniteIoTimeBtn();
  void infiniteSwordTimeBtn();
  void IncreaseIOTimeBtn();
  void IncreaseSwordTimeBtn();
  void IOPower3XBtn();
  void IOPower3X();
  // What the upgrade button offers: two levels for the price in coins, for a video when the
  // coins are short and one is ready, else nothing (hidden).
  enum class UpgradeOffer { None, Coins, Video };
  // The offer the coins and the videos make now, and the one the button shows.
  UpgradeOffer UpgradeOfferNow();
  UpgradeOffer upgradeShown() const;
  // Shows the offer of now, with the price of now. Runs whenever the coins change, however
  // (draws, videos, rewards, the upgrade itself), so the button never shows a stale offer.
  void RefreshUpgrade();
  // Two more levels, exactly as the button offers them: for its price in coins, or for a video.
  // A button that no longer tells the truth (a change no refresh has seen) is refreshed and
  // nothing is paid.
  void UpgradePlayer();
  // The upgrade video's grant.
  void UpgradeAdWork();
  void DisableUpgradeParticles();
  // Turns experience into levels and refreshes the level read-outs and the upgrade button.
  void GetPlayerData();
  void OpenFishMenu();
  void PassBtn();
  // Undoes one step of the panel stack: mode selection, else shop, else pass. Nothing while the
  // input blocker is up.
  void Back();
  // The store page of this game, and of a sister game; nothing without a network.
  void RateUs();
  void moregames();
  // The date work, once the server clock knows the day.
  void TimeGetWork();

  // The values of a new app run (tests start from here).

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Opens the daily-reward panel 1.5 s of real time from now when it has not opened
  // automatically today (by the device's local calendar), then notes today.
  void DailyPanelCheck();
  void ShowUpgradeEffects();
  engine::Sequence DisableUpgradeParticlesLater();
  engine::Sequence ShowReviewLater();
  void RegisterGrants();
  // Waits out the upgrade's video, then shows the button again unless the grant's effects do.
  engine::Sequence UpgradeVideoEnd();
  std::optional<engine::Event<>::Handle> dateHandle_;
  std::optional<engine::Event<int>::Handle> coinsHandle_;
  bool upgrading_ = false;  // an upgrade's video or effects are under way: the button stays hidden
};

}  // namespace deepfin
