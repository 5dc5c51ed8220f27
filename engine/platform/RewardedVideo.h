#pragma once
// Rewarded videos in the shape of a mobile ad network: start the network (it reports its
// mediation adapters), load a video for an ad unit id, ask the loaded video whether it can be
// shown now, show it with a callback for the earned reward, and hear when it could not be shown
// or was closed. While a video is on screen the platform takes the app's focus
// (Engine::SetFocusTaken) and gives it back when the video closes. A phone build plugs in its
// ad network; the desktop plays a full-screen in-game "video"; tests script a fake.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Engine;

// One mediation adapter of the network, and whether it started.
struct AdapterState {
  std::string name;
  bool ready = false;
  std::string description;
};

// A loaded video. It stays alive while it raises an event, even when the handler lets go of
// the last reference to it.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  // Whether Show would put the video on screen now (it has not been shown, it has not expired).
  virtual bool CanShowAd() const = 0;
  // Puts the video on screen; `earned` runs once when the player has watched it to the end,
  // before `fullScreenContentClosed`. A video that cannot be shown raises
  // `fullScreenContentFailed` instead.
  virtual void Show(std::function<void()> earned) = 0;
  // The network's account of the load, for the log.
  virtual std::string ResponseInfo() const = 0;

  Event<const std::string&> fullScreenContentFailed;  // the error
  Event<> fullScreenContentClosed;
};

class RewardedVideo {
 public:
  // The adapters, or nothing when the network gave no status.
  using InitializationDone = std::function<void(std::optional<std::vector<AdapterState>>)>;
  // A video, or an error; a faulty network may give neither.
  using LoadDone = std::function<void(std::shared_ptr<RewardedAd>, std::optional<std::string>)>;

  virtual ~RewardedVideo() = default;
  // With `on`, every callback and event is raised on the engine's main thread.
  virtual void SetRaiseEventsOnMainThread(bool on) = 0;
  // Starts the network; `done` runs once, later.
  virtual void Initialize(Engine& engine, InitializationDone done) = 0;
  // Loads one video for `adUnitId`; `done` runs once, later.
  virtual void Load(Engine& engine, const std::string& adUnitId, LoadDone done) = 0;
  // The player's consent to personalised ads, as the consent flow hands it to the mediation
  // ("gdpr.consent"); until it is given the network serves only what needs no consent.
  virtual void SetConsent(bool granted) = 0;
};

// The desktop's network: a load answers after `loadSeconds` of real time (by default at the
// frame's posted-actions point), and a video is a dark full-screen overlay with a countdown,
// over everything and taking every pointer, for `seconds` of real time; the app's focus is
// taken meanwhile. One video plays at a time. Everything happens on the main thread; with
// main-thread delivery on, a video's callbacks and events also wait for the frame's
// posted-actions point, as a phone network's would. The consent is only written to the log and
// into the load's response: the in-game video has nothing to personalise.
class DesktopRewardedVideo : public RewardedVideo {
 public:
  DesktopRewardedVideo();
  float seconds = 3;      // how long a video plays
  float loadSeconds = 0;  // how long a load takes
  std::string loadError;  // set: every load fails with this error
  std::string showError;  // set: every video fails to show with this error
  std::vector<AdapterState> adapters{{"InGameVideo", true, "plays on this machine"}};

  void SetRaiseEventsOnMainThread(bool on) override;
  void Initialize(Engine& engine, InitializationDone done) override;
  void Load(Engine& engine, const std::string& adUnitId, LoadDone done) override;
  void SetConsent(bool granted) override;
  // Videos play as usual (the same seconds, the focus taken, every pointer held) but show
  // nothing of themselves beyond a line saying a video plays: a playback's videos.
  void SetQuiet(bool on) { state_->quiet = on; }

  // Shared with the videos it loaded.
  struct State {
    bool mainThread = false;
    bool playing = false;
    bool quiet = false;
    std::optional<bool> consent;
  };

 private:
  std::shared_ptr<State> state_;
};

// Scripted by tests; everything it raises, it raises from the call that causes it. A shown
// video takes the focus until Finish.
class FakeRewardedVideo : public RewardedVideo {
 public:
  // A load ends at once: with a video, or (false) with the error "no fill".
  bool ready = true;
  // Loads stay in flight until CompleteLoad or FailLoad, whatever `ready` says.
  bool holdLoads = false;
  // What a loaded video answers to CanShowAd.
  bool canShow = true;
  // A shown video raises fullScreenContentFailed instead of playing.
  bool failShows = false;

  // What the game asked for.
  int initializations = 0;
  int loads = 0;
  int shows = 0;
  std::string lastAdUnitId;
  bool mainThreadEvents = false;
  std::optional<bool> consent;

  void SetRaiseEventsOnMainThread(bool on) override { mainThreadEvents = on; }
  void Initialize(Engine& engine, InitializationDone done) override;
  void Load(Engine& engine, const std::string& adUnitId, LoadDone done) override;
  void SetConsent(bool granted) override { consent = granted; }

  // Each answers the oldest request in flight; false when there is none.
  bool CompleteInitialize(std::optional<std::vector<AdapterState>> adapters);
  bool CompleteLoad();
  bool FailLoad(const std::string& error);
  bool CompleteLoadWithNothing();
  // Ends the video on screen and gives the focus back: watched to the end, the earned reward
  // comes first; then the video closes. False when none is on screen.
  bool Finish(bool watched);

  class Ad;

 private:
  struct PendingLoad {
    Engine* engine;
    LoadDone done;
  };
  std::deque<InitializationDone> initializing_;
  std::deque<PendingLoad> loading_;
  std::weak_ptr<Ad> onScreen_;
};

}  // namespace engine
