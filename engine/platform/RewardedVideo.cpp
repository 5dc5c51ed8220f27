/*
 * Plays rewarded videos in two ways: as an in-game overlay on the desktop, and as a script driven
 * by tests. On the desktop, Load posts a delayed action that creates the ad, Show builds the
 * overlay, and the overlay's player counts down and then runs the callback that frees the screen
 * and raises the events. The desktop service and its ads share one State, which is how an ad knows
 * that another is playing. The fake queues its requests instead and answers them oldest first,
 * inside the call that completes them.
 */
#include "engine/platform/RewardedVideo.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Counts the overlay's real seconds down and ends it.
class DesktopVideoPlayer : public Behaviour {
 public:
  float left = 3;
  Text* countdown = nullptr;
  std::function<void()> done;

 protected:
  void Update() override {
    left -= engine().time().unscaledDeltaTime;
    // Null for a quiet video. Rounding up shows 3 while 2.4 seconds are left, and 0 appears only
    // once the time is over.
    if (countdown)
      countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f))));
    if (left > 0) return;
    // Taken out of the member before the object is destroyed, so the callback does not depend on
    // this component any more. Clearing the member keeps a further Update from running it twice.
    auto finish = std::move(done);
    done = nullptr;
    engine().Destroy(&gameObject());
    if (finish) finish();
  }
};

RectTransform* VideoRect(GameObject* o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

Text* VideoText(Engine& e, GameObject* parent, const char* name, Vec2 position, float size,
                const std::string& text) {
  GameObject* o = e.CreateObject(name, parent);
  VideoRect(o, {0.5f, 0.5f}, position, {600, size * 1.6f});
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = Color::FromRgba8(220, 230, 240);
  return t;
}

// Runs `action` now, or at the frame's posted-actions point with main-thread delivery on.
void Deliver(Engine& engine, bool mainThread, std::function<void()> action) {
  if (mainThread)
    engine.queue().Post(std::move(action));
  else
    action();
}

// Must be owned by a shared_ptr, as Load makes it, because Show and Raise call shared_from_this.
// The length and the show error are fixed at load time, while delivery, quiet mode and consent are
// read from the shared state when needed.
class DesktopAd : public RewardedAd, public std::enable_shared_from_this<DesktopAd> {
 public:
  DesktopAd(Engine& engine, std::shared_ptr<DesktopRewardedVideo::State> state, float seconds,
            std::string showError, std::string adUnitId)
      : engine_(engine),
        state_(std::move(state)),
        seconds_(seconds),
        showError_(std::move(showError)),
        adUnitId_(std::move(adUnitId)) {}

  bool CanShowAd() const override { return !shown_ && !state_->playing; }

  std::string ResponseInfo() const override {
    // Consent that was never given or refused reads as not personalised.
    return "in-game video for '" + adUnitId_ + "', " +
           (state_->consent.value_or(false) ? "personalised" : "not personalised");
  }

  void Show(std::function<void()> earned) override {
    if (!CanShowAd() || !showError_.empty()) {
      // The configured error wins over the other two reasons. A refusal leaves shown_ as it was,
      // so a video turned away because another was playing can be shown later.
      const std::string error = !showError_.empty() ? showError_
                                : shown_            ? "this video was shown already"
                                                    : "another video is playing";
      Raise([error](DesktopAd& ad) { ad.fullScreenContentFailed.Invoke(error); });
      return;
    }
    shown_ = true;
    state_->playing = true;
    GameObject* root = engine_.CreateObject("RewardedVideo");
    // The overlay has to survive a scene change: its player is what clears `playing` and gives the
    // focus back.
    engine_.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    GameObject* screen = engine_.CreateObject("Screen", root);
    auto* r = VideoRect(screen, {0, 0}, {}, {});
    // Moving only the upper anchor stretches the rectangle from corner to corner of its parent;
    // the zero size adds nothing to that.
    r->anchorMax = {1, 1};
    auto* player = root->AddComponent<DesktopVideoPlayer>();
    player->left = seconds_;
    if (state_->quiet) {
      // Fully transparent, but still an image over the whole screen, so that pointers are held as
      // in a visible video.
      screen->AddComponent<Image>()->color = Color::FromRgba8(4, 8, 14, 0);
      VideoText(engine_, screen, "Note", {0, -150}, 18, "a video plays here");
    } else {
      screen->AddComponent<Image>()->color = Color::FromRgba8(4, 8, 14);
      VideoText(engine_, screen, "Title", {0, 40}, 34, "Rewarded video");
      VideoText(engine_, screen, "Note", {0, -5}, 18, "the reward comes when it ends");
      player->countdown = VideoText(engine_, screen, "Countdown", {0, -60}, 40, "");
    }
    engine_.SetFocusTaken(true);
    // The callback owns a reference to the ad, so the video plays to its end even if the game
    // drops its own meanwhile.
    player->done = [self = shared_from_this(), earned = std::move(earned)] {
      // The screen and the focus are released before any event is raised, so a handler may show
      // the next video straight away. With main-thread delivery on, the events follow later, at
      // the posted-actions point.
      self->state_->playing = false;
      self->engine_.SetFocusTaken(false);
      self->Raise([earned](DesktopAd& ad) {
        if (earned) earned();
        ad.fullScreenContentClosed.Invoke();
      });
    };
  }

 private:
  // Holds the video while its handlers run: they may let go of it.
  void Raise(std::function<void(DesktopAd&)> raise) {
    Deliver(engine_, state_->mainThread,
            [self = shared_from_this(), raise = std::move(raise)] { raise(*self); });
  }

  // Kept as a reference, so the engine must outlive the ad.
  Engine& engine_;
  std::shared_ptr<DesktopRewardedVideo::State> state_;
  float seconds_;
  std::string showError_;
  std::string adUnitId_;
  bool shown_ = false;
};

}  // namespace

DesktopRewardedVideo::DesktopRewardedVideo() : state_(std::make_shared<State>()) {}

void DesktopRewardedVideo::SetRaiseEventsOnMainThread(bool on) {
  // Also reaches ads that are already loaded, since they read the same State.
  state_->mainThread = on;
}

void DesktopRewardedVideo::Initialize(Engine& engine, InitializationDone done) {
  // Posted whatever the delivery setting, so `done` never runs inside this call. The adapter list
  // is copied now; later edits to it do not show in this answer.
  engine.queue().Post([done = std::move(done), states = adapters] {
    if (done) done(states);
  });
}

void DesktopRewardedVideo::Load(Engine& engine, const std::string& adUnitId, LoadDone done) {
  // Copied so that the posted action does not need this object: changing these fields affects
  // later loads only.
  const std::string error = loadError;
  const float length = seconds;
  const std::string refusal = showError;
  // A posted action runs on the main thread; it is also where a phone network's answer lands.
  engine.queue().PostDelayed(
      engine.time().unscaledTime, loadSeconds,
      [&engine, state = state_, done = std::move(done), error, length, refusal, adUnitId] {
        if (!done) return;
        // A load error gives no video at all, whereas the show error travels inside a video that
        // loads normally and fails in Show.
        if (!error.empty())
          done(nullptr, error);
        else
          done(std::make_shared<DesktopAd>(engine, state, length, refusal, adUnitId), std::nullopt);
      });
}

void DesktopRewardedVideo::SetConsent(bool granted) {
  state_->consent = granted;
  spdlog::info("rewarded video: gdpr.consent = {}", granted ? 1 : 0);
}

// ---- the fake ---------------------------------------------------------------------------------

class FakeRewardedVideo::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
 public:
  // The ad refers back to the fake for its script and counters, so the fake must outlive it.
  Ad(FakeRewardedVideo& owner, Engine& engine) : owner_(owner), engine_(engine) {}
  bool CanShowAd() const override { return !shown_ && owner_.canShow; }
  std::string ResponseInfo() const override { return "fake video"; }
  void Show(std::function<void()> earned) override {
    // Counts refused attempts as well as videos that play.
    ++owner_.shows;
    auto self = shared_from_this();
    if (shown_ || !owner_.canShow || owner_.failShows) {
      fullScreenContentFailed.Invoke(shown_ ? "shown already" : "cannot show");
      return;
    }
    shown_ = true;
    earned_ = std::move(earned);
    // Held weakly: the fake does not keep a dropped video alive, and Finish then answers false.
    owner_.onScreen_ = self;
    engine_.SetFocusTaken(true);
  }
  void End(bool watched) {
    auto self = shared_from_this();
    // Moved out first, so the reward can be given only once; a video that was not watched to the
    // end discards it.
    auto earned = std::move(earned_);
    earned_ = nullptr;
    engine_.SetFocusTaken(false);
    if (watched && earned) earned();
    fullScreenContentClosed.Invoke();
  }

 private:
  FakeRewardedVideo& owner_;
  Engine& engine_;
  bool shown_ = false;
  std::function<void()> earned_;
};

void FakeRewardedVideo::Initialize(Engine&, InitializationDone done) {
  ++initializations;
  initializing_.push_back(std::move(done));
}

void FakeRewardedVideo::Load(Engine& engine, const std::string& adUnitId, LoadDone done) {
  ++loads;
  lastAdUnitId = adUnitId;
  loading_.push_back({&engine, std::move(done)});
  // The answer goes to the front of the queue, not necessarily to this load: if load A was held
  // and holdLoads is then switched off, load B's call completes A and B stays waiting.
  if (holdLoads) return;
  if (ready)
    CompleteLoad();
  else
    FailLoad("no fill");
}

bool FakeRewardedVideo::CompleteInitialize(std::optional<std::vector<AdapterState>> adapters) {
  if (initializing_.empty()) return false;
  auto done = std::move(initializing_.front());
  // Removed before the callback runs, so a callback that makes a new request or completes another
  // finds the queue already up to date. The load methods below keep the same order.
  initializing_.pop_front();
  if (done) done(std::move(adapters));
  return true;
}

bool FakeRewardedVideo::CompleteLoad() {
  if (loading_.empty()) return false;
  PendingLoad load = std::move(loading_.front());
  loading_.pop_front();
  if (load.done) load.done(std::make_shared<Ad>(*this, *load.engine), std::nullopt);
  return true;
}

bool FakeRewardedVideo::FailLoad(const std::string& error) {
  if (loading_.empty()) return false;
  PendingLoad load = std::move(loading_.front());
  loading_.pop_front();
  if (load.done) load.done(nullptr, error);
  return true;
}

bool FakeRewardedVideo::CompleteLoadWithNothing() {
  if (loading_.empty()) return false;
  PendingLoad load = std::move(loading_.front());
  loading_.pop_front();
  // Neither a video nor an error, the one answer that Load never gives by itself.
  if (load.done) load.done(nullptr, std::nullopt);
  return true;
}

bool FakeRewardedVideo::Finish(bool watched) {
  std::shared_ptr<Ad> ad = onScreen_.lock();
  // Cleared before End, because a handler may show another video, and resetting afterwards would
  // forget that one.
  onScreen_.reset();
  if (!ad) return false;
  ad->End(watched);
  return true;
}

}  // namespace engine
