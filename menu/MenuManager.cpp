/*
 * Runs the main menu from its opening to the launch of a match. Awake registers what the reward
 * videos pay out, and Start reads the profile, does the dated work (at once, or when the server
 * date arrives) and then follows the coin balance. GetPlayerData turns experience into levels,
 * sets the upgrade price and ends in RefreshUpgrade, so it has to run before the price is used. An
 * upgrade sets upgrading_, which keeps the button hidden until the effects end or the video ends
 * without them. The mode buttons leave their choice in statics before they load a scene.
 */
#include "menu/MenuManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/DailyRewardManager.h"
#include "menu/SpinningWheel.h"
#include "presentation/SettingsPanel.h"
#include "profile/Constants.h"
#include "profile/DateText.h"
#include "profile/GlobalManager.h"
#include "profile/Statics.h"
#include "profile/StoredDate.h"
#include "profile/StoredValues.h"
#include "profile/TimeManager.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"
#include "services/InAppReviewManager.h"

namespace deepfin {
namespace {

constexpr int kPassDays = 60;
constexpr int kUpgradeLevels = Constants::upgradeLevels;
// Price per current level, so an upgrade at level 12 costs 360 coins; the one-off gift in
// GetPlayerData uses the same rate.
constexpr int kCoinsPerLevel = 30;
constexpr float kDailyPanelDelay = 1.5f;  // real seconds
constexpr float kEffectSeconds = 1.0f;    // game seconds
constexpr float kReviewDelay = 6.0f;      // game seconds

// An unset panel counts as hidden, so Back simply passes over it.
bool MenuPanelShown(const engine::Ref<engine::GameObject>& panel) {
  const engine::GameObject* p = panel.get();
  return p && p->activeSelf();
}

// Null for an unset parent or a missing child, so callers need just one test. The pointer is
// borrowed from the parent's list and is meant for immediate use.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& o, std::size_t index) {
  engine::GameObject* p = o.get();
  if (!p || index >= p->children().size()) return nullptr;
  return p->children()[index].get();
}

// A video-gated option: asks for a ready video, then shows it for `reward`.
bool ShowVideoFor(RewardType reward, bool cover) {
  // Nothing has changed when this returns false: the cover is raised only after a video is known
  // to be ready, so a refused request cannot leave it over the menu.
  AdsManager* ads = AdsManager::instance.get();
  if (!ads || !ads->IsRewardedAvailable()) return false;
  if (cover) AdsManager::ShowLoadingCover();
  // ShowRewarded takes no argument, so this static carries which reward the video is for; it has
  // to be set before the video starts.
  AdsManager::rewardType = reward;
  ads->ShowRewarded();
  return true;
}

}  // namespace

void MenuManager::Awake() {
  instance.Of(engine()) = this;
  RegisterGrants();
}

void MenuManager::RegisterGrants() {
  // The grants below capture a raw this, so each is registered together with the menu's lifetime.
  const engine::Lifetime self = engine::LifetimeOf(this);
  AdsManager::SetGrant(RewardType::upgrade, self, [this] { UpgradeAdWork(); });
  // This grant and the sword one below only redraw the read-out, with the seconds the profile
  // gives at that moment; they do not lengthen the mode themselves.
  AdsManager::SetGrant(RewardType::IOTime, self, [this] {
    if (engine::Text* t = ioTimerText.get())
      t->text = std::to_string(TimedModeSeconds(engine().store(), false));
  });
  AdsManager::SetGrant(RewardType::SwordTime, self, [this] {
    if (engine::Text* t = swordTimerText.get())
      t->text = std::to_string(TimedModeSeconds(engine().store(), true));
  });
  AdsManager::SetGrant(RewardType::IOPower3X, self,
                       [this] { ModeSelect(static_cast<int>(Modes::IO)); });
  AdsManager::SetGrant(RewardType::SpinWheel, self, [this] {
    if (SpinningWheel* wheel = spinWheel.get()) wheel->StartSpin();
  });
  // The two unlimited modes do not go through ModeSelect, so their grants set the mode and
  // matchFromMenu themselves before loading. They share the scenes of the plain modes, and
  // modeSelected is what tells them apart.
  AdsManager::SetGrant(RewardType::infiniteIO, self, [this] {
    modeSelected = Modes::UnlimitedIO;
    matchFromMenu = true;
    engine().LoadScene(Constants::ioLevelsScene);
  });
  AdsManager::SetGrant(RewardType::infiniteSword, self, [this] {
    modeSelected = Modes::UnlimitedSword;
    matchFromMenu = true;
    engine().LoadScene(Constants::swordLevelsScene);
  });
}

void MenuManager::Start() {
  // The review wait and the upgrade effects count game seconds, so a time scale of 0 left from
  // before would keep them from ever ending.
  engine().time().timeScale = 1;
  engine::ProfileStore& s = engine().store();

  // The date work needs the server's day; until it is known the dated buttons stay hidden.
  TimeManager* clock = TimeManager::Instance(engine());
  if (clock && clock->dateReceived) {
    TimeGetWork();
  } else {
    engine::SetActive(passBtn, false);
    engine::SetActive(dailyRewardBtnn, false);
    // The handler holds a Ref instead of a raw this, so it does nothing once the menu is gone; the
    // handle lets OnDisable unsubscribe.
    dateHandle_ = TimeManager::OnDateReceived->Add([self = engine::Ref<MenuManager>(this)] {
      if (MenuManager* m = self.get()) m->TimeGetWork();
    });
  }

  // If the date was already known, TimeGetWork has just made this check; the second call finds
  // today stored and does not open the panel again.
  if (s.GetInt(Constants::playBtnTutPref) != 0) {
    DailyPanelCheck();
  } else {
    engine::SetActive(playBtnTut, true);
    s.SetInt(Constants::playBtnTutPref, 1);
  }

  // Has to come before GetPlayerData, which tests gameLevel to decide on the first-upgrade gift.
  gameLevel = ReadStoredInt(s, Constants::gameLevelPref);

  InAppReviewManager* review = InAppReviewManager::instance.get();
  // Asked from a stored game level of 4 on. A review that is already available shows at once;
  // otherwise it is requested now and shown after kReviewDelay.
  if (s.GetInt(Constants::reviewShownPref) == 0 && gameLevel > 3 && review) {
    if (review->CheckRequestStatus()) {
      review->ShowInAppReview();
    } else {
      review->RequestInAppReview();
      StartSequence(ShowReviewLater());
    }
  }

  // Applies only while the stored count of played levels is exactly 1; from the second on, the
  // player's last mode stays selected.
  if (ReadStoredInt(s, Constants::levelsPlayedPref) == 1 && gameLevel > 1) modeSelected = Modes::IO;
  // The stored level counts from 0, so 0 reads "Level 1"; the saturating add keeps the largest int
  // from wrapping.
  if (engine::Text* t = gameLevelTxt.get())
    t->text = "Level " + std::to_string(SaturatingAdd(gameLevel, 1));
  // Runs before the coin subscription below. A coin change arriving earlier would refresh the
  // button while coinsRequiredForLevelUp is still 0, and any balance would look like enough.
  GetPlayerData();
  if (SettingsPanel* p = settings.get()) p->StartingSettings();
  if (GlobalManager* wallet = GlobalManager::Instance(engine())) {
    coinsHandle_ = wallet->onCoinsChange.Add([self = engine::Ref<MenuManager>(this)](int) {
      if (MenuManager* m = self.get()) m->RefreshUpgrade();
    });
  }
}

void MenuManager::OnDisable() {
  if (dateHandle_) TimeManager::OnDateReceived->Remove(*dateHandle_);
  dateHandle_.reset();
}

// The coin subscription outlives a mere disabling of the menu, unlike the date one, and ends here.
// Without a wallet there is nothing to unsubscribe from.
void MenuManager::OnDestroy() {
  if (GlobalManager* wallet = GlobalManager::instance.get(); wallet && coinsHandle_)
    wallet->onCoinsChange.Remove(*coinsHandle_);
  coinsHandle_.reset();
}

engine::Sequence MenuManager::ShowReviewLater() {
  co_await engine::WaitSeconds(kReviewDelay);
  if (InAppReviewManager* review = InAppReviewManager::instance.get()) review->ShowInAppReview();
}

void MenuManager::DailyPanelCheck() {
  engine::ProfileStore& s = engine().store();
  const engine::DateTime local = engine().platform().clock->LocalNow();
  const auto shown = ReadStoredDate(s, Constants::dailyPanelShownDatePref);
  // A check dated later than today (the clock went back, or the device moved west) stands until
  // the calendar passes it: the panel opens by itself once per day, not again.
  if (shown && DateText::Day(*shown) > DateText::Day(local)) return;
  // With 3 March stored, a local 4 March opens the panel and stores the 4th, another visit on the
  // 3rd only rewrites the date, and a local 2 March has already returned above.
  if (!shown || DateText::Day(*shown) < DateText::Day(local)) {
    TolvarUtilities::DelayWork(
        [this] {
          auto* daily = engine().FindObjectOfType<DailyRewardManager>(true);
          if (!daily) return;
          // In front of any panel the player opened meanwhile (the input blocker stays on top).
          engine::Transform& t = daily->gameObject().transform();
          if (engine::Transform* parent = t.parent()) {
            const int last = static_cast<int>(parent->gameObject().children().size()) - 1;
            // The panel moves first and the blocker second, to the same index. With six children
            // the panel goes to 5, then the blocker takes 5 and pushes the panel back to 4, right
            // beneath it.
            t.SetSiblingIndex(last);
            engine::GameObject* blocker = stopAllInput.get();
            if (blocker && blocker->transform().parent() == parent)
              blocker->transform().SetSiblingIndex(last);
          }
          if (auto* guard = daily->GetComponent<engine::PlayPanelGuard>()) guard->SetEnabled(true);
          daily->gameObject().SetActive(true);
        },
        kDailyPanelDelay, engine::LifetimeOf(this));
  }
  // Stored when the opening is scheduled, not when the panel appears, so a second call during the
  // delay does not schedule it twice.
  WriteStoredDate(s, Constants::dailyPanelShownDatePref, local);
}

void MenuManager::TimeGetWork() {
  TimeManager* clock = TimeManager::Instance(engine());
  if (!clock) return;
  engine::ProfileStore& s = engine().store();
  const engine::DateTime now = clock->serverTime;
  // A first login later than now stays: the calendar waits for the clock to catch up with it.
  if (!ReadStoredDate(s, Constants::firstLoginDatePref))
    WriteStoredDate(s, Constants::firstLoginDatePref, now);
  // The wheel counts free spins by the device's local calendar, so its first one is dated a day
  // before the local now: yesterday in every zone, where a day before UTC's now is today west
  // of it.
  if (!ReadStoredDate(s, Constants::lastWheelSpinDatePref))
    WriteStoredDate(s, Constants::lastWheelSpinDatePref,
                    engine().platform().clock->LocalNow() - std::chrono::hours{24});
  // Read back from the profile, so an earlier visit's date wins over now; now is just the fallback
  // when nothing can be read.
  firstLoginDate = ReadStoredDate(s, Constants::firstLoginDatePref).value_or(now);
  engine::SetActive(dailyRewardBtnn, true);
  // Start calls this before it sets the flag. On a first visit with the date already known the
  // flag is still 0, so the daily panel does not open over the play hint.
  if (s.GetInt(Constants::playBtnTutPref) == 1) DailyPanelCheck();

  const auto start = DateText::StartOfDay(passStartingYear, passStartingMonth, passStartingDay);
  if (!start) {
    spdlog::warn("menu: the pass start {}-{}-{} is not a date; no pass", passStartingYear,
                 passStartingMonth, passStartingDay);
    engine::SetActive(passBtn, false);
    return;
  }
  passStartingDate = *start;
  // The end is exclusive: a start on 24 December 2026 gives 22 February 2027 at 00:00 UTC, which
  // makes 21 February the last day of the pass.
  passEndingDate = *start + std::chrono::days{kPassDays};
  spdlog::info("pass Start Time {} Current Time {} Pass End Time {}",
               DateText::Format(passStartingDate), DateText::Format(now),
               DateText::Format(passEndingDate));
  engine::SetActive(passBtn, passStartingDate <= now && now < passEndingDate);
}

// The order matters: the gift, then experience into levels, then the price and read-outs from the
// new level, and last the button, which compares the coins with that price.
void MenuManager::GetPlayerData() {
  engine::ProfileStore& s = engine().store();
  playerController = engine().FindObjectOfType<PlayerController>();
  playerLevel = ReadStoredInt(s, Constants::playerLevel);

  GlobalManager* wallet = GlobalManager::Instance(engine());
  // Given once, guarded by the key's presence. SetCoins takes a change, not a total, so this adds
  // the price at the level held before experience is converted: 60 coins at level 2.
  if (gameLevel > 0 && !s.HasKey(Constants::upgradeTutPref)) {
    if (wallet)
      wallet->SetCoins(SaturateToInt(static_cast<std::int64_t>(playerLevel) * kCoinsPerLevel));
    engine::SetActive(upgradeTut, true);
    s.SetInt(Constants::upgradeTutPref, 1);
  }

  // Experience into levels, all that it buys at once (any stored amount in constant time).
  const Statics::LevelUp up =
      Statics::LevelsFromXP(playerLevel, ReadStoredInt(s, Constants::xpPref));
  if (up.levels > 0) {
    // SetXP takes a change as well; without a wallet the cost is taken straight from the profile,
    // so the same experience cannot buy levels twice.
    if (wallet)
      wallet->SetXP(-up.cost);
    else
      AddToStoredInt(s, Constants::xpPref, -static_cast<std::int64_t>(up.cost));
    s.SetInt(Constants::playerLevel, playerLevel + up.levels);
    playerLevel = ReadStoredInt(s, Constants::playerLevel);
  }
  const int requirement = Statics::XpRequiredForLevel(playerLevel);

  // Read again after the cost is taken, so the bar shows what is left towards the next level.
  const int xp = ReadStoredInt(s, Constants::xpPref);
  // Multiplied in 64 bits and then clamped: level 100,000,000 would give 3,000,000,000, which an
  // int cannot hold.
  coinsRequiredForLevelUp = SaturateToInt(static_cast<std::int64_t>(playerLevel) * kCoinsPerLevel);
  if (engine::Text* t = playerLevelTxt.get()) t->text = std::to_string(playerLevel);
  if (engine::Text* t = xpNeededTxt.get())
    t->text = std::to_string(xp) + "/" + std::to_string(requirement);
  // With 50 experience of 200 the bar stands at 0.25; a requirement of 0 gives an empty bar
  // instead of a division by zero.
  if (engine::Slider* bar = xpNeededSlider.get())
    bar->SetValue(requirement > 0 ? static_cast<float>(xp) / static_cast<float>(requirement) : 0);

  RefreshUpgrade();
}

MenuManager::UpgradeOffer MenuManager::UpgradeOfferNow() {
  // Coins win over a video, and a balance equal to the price is enough.
  if (ReadStoredInt(engine().store(), Constants::coinsPref) >= coinsRequiredForLevelUp)
    return UpgradeOffer::Coins;
  AdsManager* ads = AdsManager::instance.get();
  return ads && ads->IsRewardedAvailable() ? UpgradeOffer::Video : UpgradeOffer::None;
}

// Read from the objects on screen instead of a stored value, so UpgradePlayer can compare what the
// player saw with what holds now.
MenuManager::UpgradeOffer MenuManager::upgradeShown() const {
  const engine::GameObject* button = upgradeBtn.get();
  if (!button || !button->activeSelf()) return UpgradeOffer::None;
  const engine::GameObject* coins = Child(upgradeBtn, 2);
  if (coins && coins->activeSelf()) return UpgradeOffer::Coins;
  const engine::GameObject* video = Child(upgradeBtn, 1);
  return video && video->activeSelf() ? UpgradeOffer::Video : UpgradeOffer::None;
}

void MenuManager::RefreshUpgrade() {
  // Hidden while its effects play; their end refreshes it.
  if (upgrading_) return;
  const UpgradeOffer offer = UpgradeOfferNow();
  engine::SetActive(upgradeBtn, offer != UpgradeOffer::None);
  // Off and on again, so the coins variant writes the price of now.
  if (engine::GameObject* coins = Child(upgradeBtn, 2)) {
    coins->SetActive(false);
    coins->SetActive(offer == UpgradeOffer::Coins);
  }
  if (engine::GameObject* video = Child(upgradeBtn, 1))
    video->SetActive(offer == UpgradeOffer::Video);
}

void MenuManager::UpgradePlayer() {
  const UpgradeOffer shown = upgradeShown();
  if (shown == UpgradeOffer::None) return;
  if (shown != UpgradeOfferNow()) {
    // Only a change no refresh has seen yet gets here: show the offer of now, pay nothing.
    spdlog::warn("menu: the upgrade button offered what is no longer so; refreshed");
    RefreshUpgrade();
    return;
  }
  engine::ProfileStore& s = engine().store();
  // Set before any coins move: the payment below triggers the coin handler, and without this flag
  // RefreshUpgrade would bring the button back in the middle of the upgrade.
  upgrading_ = true;
  engine::SetActive(upgradeBtn, false);
  if (shown == UpgradeOffer::Coins) {
    if (engine::GameObject* coins = Child(upgradeBtn, 2)) coins->SetActive(false);
    // Only the profile gets the new level here. The playerLevel static and the price stay as they
    // were until GetPlayerData runs after the effects, so the amount charged is the one shown: at
    // level 5 that is 150 coins, and the next price is 210.
    s.SetInt(Constants::playerLevel, SaturatingAdd(playerLevel, kUpgradeLevels));
    if (GlobalManager* wallet = GlobalManager::Instance(engine()))
      wallet->SetCoins(-coinsRequiredForLevelUp);
    else
      AddToStoredInt(s, Constants::coinsPref, -static_cast<std::int64_t>(coinsRequiredForLevelUp));
    ShowUpgradeEffects();
    engine::SetActive(upgradeTut, false);
    StartSequence(DisableUpgradeParticlesLater());
    return;
  }
  if (engine::GameObject* video = Child(upgradeBtn, 1)) video->SetActive(false);
  AdsManager::rewardType = RewardType::upgrade;
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewarded();
  // A video that does not come leaves the button to the next refresh.
  StartSequence(UpgradeVideoEnd());
}

engine::Sequence MenuManager::UpgradeVideoEnd() {
  // Relies on the grant having run by the time no video is pending. If the video ended without it,
  // no effects are showing and the button has to be released here.
  co_await engine::WaitUntil([] { return !AdsManager::VideoPending(); });
  // A watched video's grant has started the effects, whose end refreshes the button.
  if (!levelUpUIParticles || !levelUpUIParticles->activeSelf()) {
    upgrading_ = false;
    RefreshUpgrade();
  }
}

void MenuManager::UpgradeAdWork() {
  // The video service has added the levels.
  upgrading_ = true;
  ShowUpgradeEffects();
  StartSequence(DisableUpgradeParticlesLater());
}

void MenuManager::ShowUpgradeEffects() {
  for (engine::GameObject* effect : {levelUpUIParticles.get(), levelUpPlayerParticles.get()}) {
    if (!effect) continue;
    effect->SetActive(true);
    std::vector<engine::ParticleSystem*> bursts;
    effect->GetComponentsInChildren<engine::ParticleSystem>(bursts);
    for (engine::ParticleSystem* p : bursts) p->Play();
  }
}

engine::Sequence MenuManager::DisableUpgradeParticlesLater() {
  co_await engine::WaitSeconds(kEffectSeconds);
  DisableUpgradeParticles();
}

void MenuManager::DisableUpgradeParticles() {
  engine::SetActive(levelUpUIParticles, false);
  engine::SetActive(levelUpPlayerParticles, false);
  // Cleared before GetPlayerData, whose closing RefreshUpgrade returns early while the flag is set
  // and would leave the button hidden.
  upgrading_ = false;
  GetPlayerData();
}

void MenuManager::PlayBtn() {
  engine::SetActive(mainMenuPanel, false);
  AdsManager::ShowLoadingCover();
  engine::SetActive(modeSelectionPanel, true);
}

void MenuManager::ModeSelect(int modeNum) {
  modeSelected = static_cast<Modes>(modeNum);
  AdsManager::ShowLoadingCover();
  const char* scene = nullptr;
  switch (modeNum) {
    case 0:
      scene = Constants::tapLevelsScene;
      break;
    case 1:
      scene = Constants::ioLevelsScene;
      break;
    case 2:
      scene = Constants::swordLevelsScene;
      break;
    default:
      return;
  }
  // Reached only for a mode with a scene, so an unknown number does not mark a match as opened
  // from the menu.
  matchFromMenu = true;
  engine().LoadScene(scene);
}

// The unlimited modes ask for the cover because their grants load a scene directly; the 3X option
// needs none here, since its grant goes through ModeSelect, which raises it.
void MenuManager::InfiniteIoTimeBtn() {
  ShowVideoFor(RewardType::infiniteIO, true);
}

void MenuManager::infiniteSwordTimeBtn() {
  ShowVideoFor(RewardType::infiniteSword, true);
}

void MenuManager::IncreaseIOTimeBtn() {
  ShowVideoFor(RewardType::IOTime, false);
}

void MenuManager::IncreaseSwordTimeBtn() {
  ShowVideoFor(RewardType::SwordTime, false);
}

void MenuManager::IOPower3XBtn() {
  ShowVideoFor(RewardType::IOPower3X, false);
}

void MenuManager::IOPower3X() {
  ShowVideoFor(RewardType::IOPower3X, false);
}

void MenuManager::OpenFishMenu() {
  engine::SetActive(shopPanel, true);
  engine::SetActive(mainMenuPanel, false);
  AdsManager::ShowLoadingCover();
}

void MenuManager::PassBtn() {
  engine::SetActive(passPanel, true);
}

void MenuManager::Back() {
  if (MenuPanelShown(stopAllInput)) return;  // the blocker stops the Escape key too
  if (MenuPanelShown(modeSelectionPanel)) {
    engine::SetActive(mainMenuPanel, true);
    engine::SetActive(modeSelectionPanel, false);
  } else if (MenuPanelShown(shopPanel)) {
    engine::SetActive(shopPanel, false);
    engine::SetActive(mainMenuPanel, true);
  } else if (MenuPanelShown(passPanel)) {
    // PassBtn opens the pass without hiding the main panel, so there is nothing to show again
    // here, unlike the two branches above.
    engine::SetActive(passPanel, false);
  }
}

void MenuManager::RateUs() {
  engine::Platform& p = engine().platform();
  if (p.network->Reachable()) p.urls->Open(rateUsUrl);
}

void MenuManager::moregames() {
  engine::Platform& p = engine().platform();
  if (p.network->Reachable()) p.urls->Open(moreGamesUrl);
}

}  // namespace deepfin
