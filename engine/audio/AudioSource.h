#pragma once
// A sound player on a game object: one main clip (Play, PlayDelayed, Stop, Pause and Resume,
// loop) and any number of overlapping one-shots. Its state (what plays, where, for how long) is
// kept on the engine's real-time clock, so it behaves the same headless, with no device, and
// with sound: only the output differs. Sounds follow real time, not the time scale, so a paused
// game still finishes its sounds.
//
// Deactivating or destroying the object stops everything it plays.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  Clip clip;
  bool loop = false;
  float volume = 1;                         // 0 to 1
  bool mute = false;                        // keeps playing (and counting time) without being heard
  std::shared_ptr<AudioMixerGroup> output;  // optional bus

  // Starts `clip` from its beginning, replacing what the main clip was playing or waiting for.
  // Without a clip it only stops the main clip.
  void Play();
  // The same after `seconds` of real time (negative or NaN: at once), with the clip and loop
  // set now. isPlaying() is true while it waits.
  void PlayDelayed(float seconds);
  // Plays `c` once over whatever else plays, at volume * volumeScale; Stop cuts it too.
  void PlayOneShot(const Clip& c, float volumeScale = 1);
  // Room for `n` one-shots sounding at once, so that playing them allocates nothing.
  void ReserveOneShots(std::size_t n) { oneShots_.reserve(n); }
  // Stops the main clip (and its pending start) and every one-shot; the main clip rewinds.
  void Stop();
  // Holds the main clip where it is (a pending delayed start keeps the rest of its wait);
  // one-shots play on. Nothing happens unless the main clip plays or waits.
  void Pause();
  // Lets a paused main clip go on from where it was held; nothing happens unless paused. Play
  // or Stop on a paused source starts over or stops as usual.
  void Resume();

  // The main clip plays, or waits to start (false while paused).
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Waiting out a PlayDelayed.
  bool isWaiting() const { return state_ == State::Waiting; }
  // Seconds into the main clip (0 while stopped or waiting; held while paused; wraps when
  // looping).
  float time() const;
  // One-shots still sounding.
  int oneShotCount() const;
  // The clip of the latest PlayOneShot that played, or null.
  const Clip& lastOneShot() const { return lastOneShot_; }
  // Every sound this source started that will be heard (false when muted, at volume 0, or the
  // engine is silent).
  bool audible() const;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped, Waiting, Sounding, Paused };
  struct OneShot {
    Clip clip;
    double startedAt;  // engine real time, seconds
    float volumeScale;
    Audio::Voice voice;
  };
  double Now() const;
  float EffectiveVolume(float scale) const;
  void BeginMain();
  void HaltAll();

  State state_ = State::Stopped;
  Clip playing_;  // the main clip as of the last Play; `clip` may be swapped meanwhile
  bool playingLoop_ = false;
  double mainAt_ = 0;  // start time, or due time while waiting
  // While paused: seconds played (or, for a pending start, seconds still to wait).
  double pausedFor_ = 0;
  bool pausedWaiting_ = false;  // paused before the clip began
  Audio::Voice mainVoice_;
  std::vector<OneShot> oneShots_;
  Clip lastOneShot_;
  float appliedVolume_ = -1;
};

}  // namespace engine
