#include "services/AdsManager.h"

#include "services/GDPRScript.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/StoredValues.h"
#include "services/MemoryCheck.h"

namespace deepfin {
namespace {

constexpr float kOverlayDelay = 0.5f;  // real seconds before the loading overlay shows
// Real seconds from the overlay to the video, by the state of the held video.
constexpr float kShowWhenNothingHeld = 4;
// These waits come on top of kOverlayDelay: a ready video is tried after 0.5 + 1 = 1.5 seconds, an
// unready one after 3.5.
constexpr float kShowWhenReady = 1;
constexpr float kShowWhenNotReady = 3;
constexpr float kPanelAgain = 1;  // game seconds before the offline panel returns
constexpr std::int64_t kMegabyte = 1 << 20;
constexpr std::int64_t kMidDeviceMb = 1200;
constexpr std::int64_t kHighDeviceMb = 2200;

}  // namespace

void AdsManager::Awake() {
  engine().store().SetInt(Constants::videoFlagPref, 0);
  if (AdsManager* other = instance.get(); other && other != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance.Of(engine()) = this;
  engine().DontDestroyOnLoad(&gameObject());
  if (!video) video = engine().platform().video;
  // The player's answer on consent reaches the video network, now and whenever it changes.
  const engine::Lifetime self = engine::LifetimeOf(this);
  consentHandle_ =
      GDPRScript::OnMediationMetadata->Add([this, self](const std::string& key, bool value) {
        if (self.Alive() && key == GDPRScript::kMediationConsentKey) SetConsent(value);
      });
}

// The device class is set even without `launch`, but only a launch goes on to the network and the
// next scene.
void AdsManager::Start() {
  RamCheck();
  if (!launch) return;
  // Set before the offline check, so that a later successful retry from the panel still opens the
  // next scene.
  opensNextScene_ = true;
  if (OfflineRule()) {
    spdlog::info("no network: the game waits for one");
    engine::SetActive(noNetNoPlay, true);
    return;
  }
  StartSequence(InitializeSDKs());
}

// Also false when no engine is running or the platform has no network service.
bool AdsManager::IsInternet() {
  engine::Engine* e = engine::Engine::Current();
  return e && e->platform().network && e->platform().network->Reachable();
}

// Both conditions must hold: a device that does not pass the memory check plays on without a
// network.
bool AdsManager::OfflineRule() const {
  return !IsInternet() && MemoryCheck::CheckForRam(static_cast<float>(initializationLimit));
}

void AdsManager::RamCheck() {
  try {
    const std::int64_t mb = engine().platform().memory->TotalBytes() / kMegabyte;
    deviceCaliber = mb < kMidDeviceMb    ? DeviceCaliber::lowDevice
                    : mb < kHighDeviceMb ? DeviceCaliber::midDevice
                                         : DeviceCaliber::highDevice;
    spdlog::info("device memory {} MB: device class {}", mb, static_cast<int>(*deviceCaliber));
  } catch (const std::exception& ex) {
    spdlog::error("Exception: {}", ex.what());
  }
}

// Without a named scene, the one with the next index follows.
void AdsManager::LoadNextLevel() {
  if (nextScene.empty())
    engine().LoadScene(engine().activeSceneIndex() + 1);
  else
    engine().LoadScene(nextScene);
}

void AdsManager::SetConsent(bool granted) {
  if (video) video->SetConsent(granted);
}

// ---- the start of the network ----------------------------------------------------------------

engine::Sequence AdsManager::InitializeSDKs() {
  try {
    if (!video) throw std::runtime_error("no video network");
    video->SetRaiseEventsOnMainThread(true);
    if (auto it = GDPRScript::mediationMetadata->find(GDPRScript::kMediationConsentKey);
        it != GDPRScript::mediationMetadata->end())
      video->SetConsent(it->second);
    if (IsInternet() && MemoryCheck::CheckForRam(static_cast<float>(initializationLimit))) {
      video->Initialize(engine(), [self = engine::Ref<AdsManager>(this)](
                                      std::optional<std::vector<engine::AdapterState>> adapters) {
        if (AdsManager* ads = self.get()) ads->OnInitialized(std::move(adapters));
      });
    }
  } catch (const std::exception& ex) {
    spdlog::error("Ads initialization failed: {}", ex.what());
  }
  // The first video loads while the next scene opens, so that its buttons can offer one.
  RequestRewarded();
  co_await engine::NextFrame();
  // Only the launch opens a scene: a retry later on, in the menu or a match, stays where it is.
  if (opensNextScene_) {
    opensNextScene_ = false;
    LoadNextLevel();
  }
}

void AdsManager::OnInitialized(std::optional<std::vector<engine::AdapterState>> adapters) {
  // No status leaves _isInitialized false, so TryAgainBtn will start the network again. A single
  // adapter that is not ready does not count as failure.
  if (!adapters) {
    spdlog::error("Ads initialization failed: the network gave no status");
    return;
  }
  for (const engine::AdapterState& a : *adapters)
    spdlog::info("Adapter: {}{}", a.name, a.ready ? " is initialized." : " not ready.");
  spdlog::info("Ads initialized");
  _isInitialized = true;
}

// ---- the offline rule ------------------------------------------------------------------------

void AdsManager::TryAgainBtn() {
  engine::SetActive(noNetNoPlay, false);
  // Still offline: touch goes off and the panel comes back after a short pause, which shows the
  // player that the retry was made.
  if (OfflineRule()) {
    SetPlayerTouch(false);
    StartSequence(TurnOnPanel());
    return;
  }
  // After an offline launch this is the first start of the network, and it also opens the next
  // scene.
  if (!_isInitialized) StartSequence(InitializeSDKs());
  SetPlayerTouch(true);
}

engine::Sequence AdsManager::TurnOnPanel() {
  co_await engine::WaitSeconds(kPanelAgain);
  engine::SetActive(noNetNoPlay, true);
}

// Does nothing in a scene without a PlayerController.
void AdsManager::SetPlayerTouch(bool allowed) {
  if (auto* player = engine().FindObjectOfType<PlayerController>(true))
    player->allowTouch = allowed;
}

// No game time passes while the app is out of focus: the engine holds the clock then, so the
// time scale is left as the game set it (a pause or the results stay stopped when the focus
// comes back, a running match runs on).
void AdsManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  engine::ProfileStore& s = engine().store();
  if (s.GetInt(Constants::videoFlagPref) == 1) {
    s.SetInt(Constants::videoFlagPref, 0);
    if (OfflineRule()) {
      engine::SetActive(noNetNoPlay, true);
      SetPlayerTouch(false);
    }
  }
  if (engine::GameObject* overlay = loadingAd.get(); overlay && overlay->activeSelf())
    overlay->SetActive(false);
}

// ---- loading and showing ---------------------------------------------------------------------

bool AdsManager::IsRewardedAvailable() {
  const bool showable = rewardedVideo && rewardedVideo->CanShowAd();
  // Asking has a side effect: with no video held, this starts loading one.
  if (!showable && !isRewardLoading) RequestRewarded();
  // Read again, since the request may already have delivered a video.
  return rewardedVideo && rewardedVideo->CanShowAd();
}

// requestCount counts calls, including those that return below because a video is held or loading.
void AdsManager::RequestRewarded() {
  ++requestCount;
  if (rewardedVideo || isRewardLoading) return;
  if (debug) spdlog::info("RequestRewarded");
  // Set before Load, so that a callback arriving during the call can clear it for good.
  isRewardLoading = true;
  try {
    if (!video) throw std::runtime_error("no video network");
    video->Load(engine(), rewardedID,
                [self = engine::Ref<AdsManager>(this)](std::shared_ptr<engine::RewardedAd> ad,
                                                       std::optional<std::string> error) {
                  if (AdsManager* ads = self.get()) ads->OnLoaded(std::move(ad), std::move(error));
                });
  } catch (const std::exception& ex) {
    spdlog::error("RequestRewarded failed: {}", ex.what());
    // A load that failed to start may bring no callback, and a flag left set would block later
    // requests.
    isRewardLoading = false;
  }
}

void AdsManager::OnLoaded(std::shared_ptr<engine::RewardedAd> ad,
                          std::optional<std::string> error) {
  // Cleared first, so that after any outcome a new request can go out.
  isRewardLoading = false;
  if (error) {
    spdlog::error("Rewarded ad failed to load with error: {}", *error);
    return;
  }
  if (!ad) {
    spdlog::error("Unexpected error: Rewarded load event fired with null ad and null error.");
    return;
  }
  spdlog::info("Rewarded ad loaded with response: {}", ad->ResponseInfo());
  rewardedVideo = ad;
  // The ad stores these handlers and may outlast this component, hence the check in each.
  const engine::Ref<AdsManager> self(this);
  ad->fullScreenContentFailed.Add([self](const std::string& message) {
    if (AdsManager* ads = self.get()) ads->HandleRewardedAdFailedToLoad(message);
  });
  ad->fullScreenContentClosed.Add([self] {
    if (AdsManager* ads = self.get()) ads->HandleRewardedAdClosed();
  });
}

// Dropping the video lets a later request load another; none is sent from here.
void AdsManager::HandleRewardedAdFailedToLoad(const std::string& error) {
  rewardedVideo = nullptr;
  spdlog::error("Rewarded Failed To load  {}", error);
  NoVideoAfterAll("the network refused to show it");
}

void AdsManager::HandleRewardedAdClosed() {
  rewardedVideo = nullptr;
  SetPending(false);
  if (debug) spdlog::info("Rewarded Closed");
  RequestRewarded();
}

void AdsManager::ShowRewarded(float leadSeconds) {
  if (pending_) {
    spdlog::warn("rewarded video: not shown, another one is pending");
    return;
  }
  const Pending pending{rewardType, rewardCoins};
  if (leadSeconds <= 0) {
    ShowNow(pending);
    return;
  }
  SetPending(true);
  StartSequence(Lead(pending, leadSeconds));
}

engine::Sequence AdsManager::Lead(Pending pending, float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  SetPending(false);
  ShowNow(pending);
}

void AdsManager::ShowNow(Pending pending) {
  ++shownCount;
  try {
    auto show = [this, pending] { ShowHeld(pending); };
    if (!rewardedVideo) {
      if (isRewardLoading) {
        spdlog::warn("rewarded video: not shown, one is still loading");
        return;
      }
      RequestRewarded();
      SetPending(true);
      StartSequence(DelayAction(show, kShowWhenNothingHeld));
    } else if (rewardedVideo->CanShowAd()) {
      SetPending(true);
      StartSequence(DelayAction(show, kShowWhenReady));
    } else {
      SetPending(true);
      StartSequence(DelayAction(show, kShowWhenNotReady));
    }
  } catch (const std::exception& ex) {
    spdlog::error("ShowRewarded failed: {}", ex.what());
    SetPending(false);
  }
}

void AdsManager::SetPending(bool pending) {
  pending_ = pending;
  engine::SetActive(videoBlocker, pending);
}

// Both parameters are taken by value because the sequence outlives the call that started it. Real
// seconds keep it running while game time is stopped.
engine::Sequence AdsManager::DelayAction(std::function<void()> action, float _delay) {
  co_await engine::WaitRealSeconds(kOverlayDelay);
  engine::SetActive(loadingAd, true);
  co_await engine::WaitRealSeconds(_delay);
  // Set right before the action, so that the focus change the video causes finds it.
  engine().store().SetInt(Constants::videoFlagPref, 1);
  if (action) action();
}

void AdsManager::ShowHeld(Pending pending) {
  const std::shared_ptr<engine::RewardedAd> ad = rewardedVideo;
  if (!ad || !ad->CanShowAd()) {
    NoVideoAfterAll(ad ? "it cannot be shown now" : "none has loaded");
    return;
  }
  try {
    ad->Show([self = engine::Ref<AdsManager>(this), pending] {
      AdsManager* ads = self.get();
      if (!ads) return;
      // The reward asked for when the video was started, whatever was asked meanwhile.
      rewardType = pending.type;
      rewardCoins = pending.coins;
      ads->GetReward();
    });
  } catch (const std::exception& ex) {
    spdlog::error("ShowRewarded failed: {}", ex.what());
    NoVideoAfterAll(ex.what());
  }
}

// Without a video no focus change follows, which is what would take the overlay down and end
// the after-video check; so both end here.
void AdsManager::NoVideoAfterAll(const std::string& why) {
  spdlog::warn("rewarded video: not shown, {}", why);
  engine::SetActive(loadingAd, false);
  engine().store().SetInt(Constants::videoFlagPref, 0);
  SetPending(false);
}

// ---- grants ----------------------------------------------------------------------------------

void AdsManager::SetGrant(RewardType type, engine::Lifetime owner, std::function<void()> grant) {
  // One grant per reward type: registering again replaces the earlier one. The owner's lifetime
  // decides whether it may still run.
  grants_[type] = Grant{std::move(owner), std::move(grant)};
}

void AdsManager::GetReward() {
  const RewardType type = rewardType;
  const int number = static_cast<int>(type);
  try {
    engine::ProfileStore& s = engine().store();
    auto addTime = [&s](const char* key) { AddToStoredInt(s, key, 10); };
    switch (type) {
      case RewardType::IOTime:
        addTime(Constants::ioTimePref);
        break;
      case RewardType::SwordTime:
        addTime(Constants::swordTimePref);
        break;
      case RewardType::IOPower3X:
        s.SetInt(Constants::powerUpPref, 1);
        // Its scene part belongs to the menu (start an IO match) and the IO arena (hide the
        // offer); anywhere else the flag waits for the next match.
        if (engine().activeSceneName() != Constants::menuScene &&
            engine().activeSceneName() != Constants::ioLevelsScene)
          return;
        break;
      case RewardType::MultiplyReward:
        // Paid here, not by the results, which may be gone by now; once per video.
        if (GlobalManager* g = GlobalManager::Instance(engine()); g && rewardCoins > 0)
          g->SetCoins(rewardCoins);
        rewardCoins = 0;
        break;
      case RewardType::upgrade:
        s.SetInt(Constants::playerLevel,
                 SaturatingAdd(s.GetInt(Constants::playerLevel), Constants::upgradeLevels));
        break;
      case RewardType::SpinWheel:
        // The spin is owed until it lands, wherever the wheel is; a result still waiting is
        // paid by the wheel before it spins again.
        if (!s.HasKey(Constants::wheelRewardWaitingPref) ||
            s.GetInt(Constants::wheelRewardWaitingPref) < 0)
          s.SetInt(Constants::wheelRewardWaitingPref, -1);
        break;
      case RewardType::OneThousandCoins:
        if (GlobalManager* g = GlobalManager::Instance(engine())) g->SetCoins(1000);
        break;
      case RewardType::TWoThousandFiveHundrerCoins:
        if (GlobalManager* g = GlobalManager::Instance(engine())) g->SetCoins(2500);
        break;
      case RewardType::FishReward:
        s.SetInt(std::string(Constants::currentFishPref) + std::to_string(Constants::rewardFishId),
                 1);
        break;
      default:
        break;
    }
  } catch (const std::exception& ex) {
    spdlog::error("rewarded video: the grant of reward {} failed: {}", number, ex.what());
    return;
  }
  auto it = grants_->find(type);
  if (it == grants_->end() || !it->second.owner.Alive() || !it->second.grant) return;
  try {
    auto grant = it->second.grant;  // a copy: the grant may register others
    grant();
  } catch (const std::exception& ex) {
    spdlog::error("rewarded video: the grant of reward {} failed: {}", number, ex.what());
  }
}

}  // namespace deepfin
