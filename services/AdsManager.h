#pragma once
// The rewarded-video service: the device class, the offline rule, the launch of the start-up
// scene, the video entry points and the grants of a watched video. Lives on the services object
// that survives scene loads.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/RewardedVideo.h"
#include "presentation/LoadingGameplay.h"
#include "profile/Enums.h"

namespace deepfin {

enum class RewardType : std::int32_t {
  Continue = 0,
  MultiplyReward = 1,
  upgrade = 2,
  IOTime = 3,
  IOPower3X = 4,
  infiniteIO = 5,
  infiniteSword = 6,
  SwordTime = 7,
  FishBuy = 8,
  OneThousandCoins = 9,
  TWoThousandFiveHundrerCoins = 10,
  FishReward = 11,
  SpinWheel = 12,
};

class AdsManager : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<AdsManager>> instance;
  static inline const engine::EngineStatic<DeviceCaliber> deviceCaliber{DeviceCaliber::highDevice};
  // The reward of the video about to be shown: written by the caller before ShowRewarded.
  static inline const engine::EngineStatic<RewardType> rewardType{RewardType::Continue};
  // The coins a MultiplyReward adds to what the results paid already: written with rewardType.
  static inline const engine::EngineStatic<int> rewardCoins{0};

  // Scene settings.
  std::string rewardedID;                     // ad unit id of the rewarded video
  engine::Ref<engine::GameObject> loadingAd;  // "a video is loading" overlay
  // Takes every pointer while a video is pending (see videoPending); may be unset.
  engine::Ref<engine::GameObject> videoBlocker;
  engine::Ref<engine::GameObject> noNetNoPlay;   // the offline panel; its button: TryAgainBtn
  engine::Ref<LoadingGameplay> gameplayLoading;  // the cover over scene changes; may be unset
  bool debug = false;                            // a few more log lines
  int initializationLimit = 50;                  // megabytes of free memory, see OfflineRule
  // Set by the start-up scene: Start runs the launch (the offline rule, the video network's
  // start, then the next scene). Services that another scene made (a scene built on its own)
  // only classify the device.
  bool launch = false;
  // The scene the launch opens; empty: the one after the active scene in build order.
  std::string nextScene;

  // The video network; the platform's unless set before the service wakes.
  std::shared_ptr<engine::RewardedVideo> video;

  // Run-time state.
  bool _isInitialized = false;  // the network reported the end of its start
  std::shared_ptr<engine::RewardedAd> rewardedVideo;
  bool isRewardLoading = false;
  int requestCount = 0;  // RequestRewarded calls
  int shownCount = 0;    // shows decided by the table of ShowRewarded (after its lead)

  // Whether a video can be shown now. When none can and none is loading, a load starts first,
  // so an answer of false turns true once it has loaded.
  bool IsRewardedAvailable();
  // Starts loading a video unless one is held or loading.
  void RequestRewarded();
  // Shows the held video after a wait of real time with the loading overlay up (see the .cpp
  // for the wait of each state); the reward pending now (rewardType, rewardCoins) is granted
  // when it has been watched. `leadSeconds` of real time pass first, as the press's own pause;
  // the state of the held video is looked at after them. With nothing held and a load in
  // flight, nothing happens (logged); so does a call while another video is pending.
  void ShowRewarded(float leadSeconds = 0);

  // A video is pending: from the ShowRewarded that will show one, through its loading wait and
  // its play, until it closed, failed to show or was found missing. Meanwhile videoBlocker is
  // up, so no button answers a pointer or the keys (the panel's other buttons included), and
  // the game's key actions stand idle. It always ends: every way out of a show ends it.
  bool videoPending() const { return pending_; }
  static bool VideoPending() {
    const AdsManager* a = instance.get();
    return a && a->pending_;
  }

  // The grant of a watched video, by the pending `rewardType`: first the service's own part,
  // every profile write of the reward (extra match time, the power-up flag, coins, the
  // multiplied coins, the upgrade's two levels, the reward fish, the wheel's owed spin), so it
  // is paid whatever scene is open when the video ends; then the part a scene registered for
  // that reward (SetGrant), which shows it and runs only while its owner lives. A failure in
  // either is logged and the rest of the grant skipped.
  void GetReward();

  // A scene's part of a grant (a panel's effect of the reward), run while `owner` lives; a later
  // registration for the same reward replaces it. The panels register theirs when they wake, so
  // this service knows reward types, not panels.
  static void SetGrant(RewardType type, engine::Lifetime owner, std::function<void()> grant);

  // The offline panel's retry button.
  void TryAgainBtn();
  // The platform reports a network (no request is sent).
  static bool IsInternet();
  // No play without a network, unless the free memory is measured below
  // `initializationLimit` (such a device is never blocked).
  bool OfflineRule() const;
  // Sets deviceCaliber from the machine's total memory: below 1200 MB low, below 2200 mid.
  void RamCheck();
  // Opens `nextScene`, else the scene after the active one in build order.
  void LoadNextLevel();
  // The consent flow's answer for the video network ("gdpr.consent").
  void SetConsent(bool granted);

  // The loading cover shown over a scene while it gets ready; a scene object, may be unset.
  static bool LoadingCoverShown() {
    AdsManager* a = instance.get();
    LoadingGameplay* cover = a ? a->gameplayLoading.get() : nullptr;
    return cover && cover->shown();
  }
  static void ShowLoadingCover() {
    AdsManager* a = instance.get();
    if (LoadingGameplay* cover = a ? a->gameplayLoading.get() : nullptr) cover->SetActive(true);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  std::optional<engine::Event<const std::string&, bool>::Handle> consentHandle_;
  engine::Sequence InitializeSDKs();
  engine::Sequence TurnOnPanel();
  engine::Sequence DelayAction(std::function<void()> action, float _delay);
  struct Pending {
    RewardType type;
    int coins;
  };
  engine::Sequence Lead(Pending pending, float seconds);
  // The table of ShowRewarded for `pending`.
  void ShowNow(Pending pending);
  void OnInitialized(std::optional<std::vector<engine::AdapterState>> adapters);
  void OnLoaded(std::shared_ptr<engine::RewardedAd> ad, std::optional<std::string> error);
  void HandleRewardedAdFailedToLoad(const std::string& error);
  void HandleRewardedAdClosed();
  // The end of DelayAction: shows the held video for `pending`, or takes the overlay down.
  void ShowHeld(Pending pending);
  void NoVideoAfterAll(const std::string& why);
  void SetPending(bool pending);
  void SetPlayerTouch(bool allowed);

  bool opensNextScene_ = false;  // the launch has yet to open its scene
  bool pending_ = false;

  struct Grant {
    engine::Lifetime owner;
    std::function<void()> grant;
  };
  static inline const engine::EngineStatic<std::map<RewardType, Grant>> grants_;
};

}  // namespace deepfin
