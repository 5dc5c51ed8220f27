#pragma once
// Rewarded videos as the game sees them: one may be ready, it can be asked to load, and showing
// it reports once whether it was watched to the end. A phone build plugs in its ad network; the
// desktop plays a full-screen in-game "video" of a few seconds that takes the app's focus, and
// tests script a fake.

#include <functional>

namespace engine {

class Engine;

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual bool IsReady() const = 0;
  // Makes sure a video is loading; harmless when one is ready or loading.
  virtual void Load() = 0;
  // Plays the ready video; `finished` runs once, on the main thread, with whether it was watched
  // to the end. Without a ready video it reports false at once.
  virtual void Show(Engine& engine, std::function<void(bool watched)> finished) = 0;
};

// The desktop's video: a dark full-screen overlay with a countdown, over everything and taking
// every pointer, for `seconds` of real time. The app loses its focus while it plays, as it would
// on a phone. Always ready, except while one plays.
class DesktopRewardedVideo : public RewardedVideo {
 public:
  float seconds = 3;
  bool IsReady() const override { return !playing_; }
  void Load() override {}
  void Show(Engine& engine, std::function<void(bool watched)> finished) override;

 private:
  bool playing_ = false;
};

// Scripted by tests: ready when told, and finished when told.
class FakeRewardedVideo : public RewardedVideo {
 public:
  bool ready = true;
  int loads = 0;
  int shows = 0;
  bool IsReady() const override { return ready; }
  void Load() override { ++loads; }
  void Show(Engine&, std::function<void(bool watched)> finished) override;
  // Ends the video being shown; false when none is.
  bool Finish(bool watched);

 private:
  std::function<void(bool)> pending_;
};

}  // namespace engine
