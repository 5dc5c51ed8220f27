/*
 * Moves a main clip between stopped, waiting, sounding and paused by comparing the engine's
 * unscaled time with a start time, and times a list of one-shots the same way. Voices only carry
 * the sound: no state is read back from the output, so an empty Voice changes nothing here. Update
 * starts due clips, retires finished ones and passes on volume changes, while the queries work
 * from the clock and can report a clip as over before Update has cleared it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

double AudioSource::Now() const {
  return engine().time().unscaledTime;
}

float AudioSource::EffectiveVolume(float scale) const {
  if (mute || (output && output->mute)) return 0;
  // NaN is tested first because clamp would let it through. Each factor is limited on its own:
  // volume 3 on a bus at 0.5 gives 0.5, not 1.
  auto unit = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
  const float bus = output ? unit(output->volume) : 1.0f;
  return unit(volume) * bus * unit(scale);
}

void AudioSource::Play() {
  PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
  engine().audio().Halt(mainVoice_);
  mainVoice_ = {};
  state_ = State::Stopped;
  if (!clip) return;
  playing_ = clip;
  playingLoop_ = loop;
  const bool now = std::isnan(seconds) || seconds <= 0;
  // Stays the due time even if Update begins the clip late: due at 10.00 and begun at 10.02,
  // time() already reads 0.02.
  mainAt_ = Now() + (now ? 0.0 : seconds);
  state_ = State::Waiting;
  if (now) BeginMain();
}

// Starts playing_ as scheduled; the clip and loop are those of the Play call, whatever the
// fields hold by now.
void AudioSource::BeginMain() {
  state_ = State::Sounding;
  appliedVolume_ = EffectiveVolume(1);
  mainVoice_ = engine().audio().Start(playing_, playingLoop_, appliedVolume_);
}

void AudioSource::PlayOneShot(const Clip& c, float volumeScale) {
  if (!c || c->frames() == 0) return;
  lastOneShot_ = c;
  // Kept even when no voice is free, so oneShotCount() doesn't depend on the output.
  OneShot s{c, Now(), volumeScale, {}};
  s.voice = engine().audio().Start(c, false, EffectiveVolume(volumeScale));
  oneShots_.push_back(std::move(s));
}

void AudioSource::Stop() {
  HaltAll();
}

void AudioSource::Pause() {
  if (state_ != State::Waiting && state_ != State::Sounding) return;
  if (state_ == State::Sounding && !isPlaying()) return;  // a clip that has run out
  const double now = Now();
  pausedWaiting_ = state_ == State::Waiting;
  // Started at 10 and paused at 12.5, this holds 2.5; resuming at 20 puts mainAt_ at 17.5, so the
  // elapsed time is 2.5 again.
  pausedFor_ = pausedWaiting_ ? mainAt_ - now : now - mainAt_;
  engine().audio().Pause(mainVoice_);
  state_ = State::Paused;
}

void AudioSource::Resume() {
  if (state_ != State::Paused) return;
  const double now = Now();
  if (pausedWaiting_) {
    mainAt_ = now + pausedFor_;
    state_ = State::Waiting;
    return;
  }
  mainAt_ = now - pausedFor_;
  state_ = State::Sounding;
  engine().audio().Resume(mainVoice_);
}

void AudioSource::HaltAll() {
  // Engine teardown destroys objects before the audio, so audio() is still there.
  Audio& a = engine().audio();
  a.Halt(mainVoice_);
  mainVoice_ = {};
  for (auto& s : oneShots_) a.Halt(s.voice);
  oneShots_.clear();
  state_ = State::Stopped;
  playing_ = nullptr;
}

float AudioSource::time() const {
  if (state_ == State::Stopped || !playing_) return 0;
  if (state_ == State::Paused && pausedWaiting_) return 0;
  const double elapsed = state_ == State::Paused ? pausedFor_ : Now() - mainAt_;
  if (elapsed <= 0) return 0;
  const double len = playing_->length();
  if (playingLoop_) return static_cast<float>(std::fmod(elapsed, len));
  return static_cast<float>(std::min(elapsed, len));
}

bool AudioSource::isPlaying() const {
  switch (state_) {
    case State::Stopped:
    case State::Paused:
      return false;
    case State::Waiting:
      return true;
    case State::Sounding:
      return playingLoop_ || Now() - mainAt_ < playing_->length();
  }
  return false;
}

int AudioSource::oneShotCount() const {
  const double now = Now();
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(),
                    [now](const OneShot& s) { return now - s.startedAt < s.clip->length(); }));
}

bool AudioSource::audible() const {
  return !engine().audio().silent() && EffectiveVolume(1) > 0;
}

void AudioSource::Update() {
  const double now = Now();
  if (state_ == State::Waiting && now >= mainAt_) BeginMain();
  // Runs after BeginMain, so a short clip whose whole length passed during one long frame begins
  // and ends in the same Update.
  if (state_ == State::Sounding && !playingLoop_ && now - mainAt_ >= playing_->length()) {
    engine().audio().Halt(mainVoice_);
    mainVoice_ = {};
    state_ = State::Stopped;
    playing_ = nullptr;
  }
  std::erase_if(oneShots_,
                [now](const OneShot& s) { return now - s.startedAt >= s.clip->length(); });

  const float v = EffectiveVolume(1);
  if (v != appliedVolume_) {
    appliedVolume_ = v;
    Audio& a = engine().audio();
    a.SetVolume(mainVoice_, v);
    // Each one-shot keeps its own scale: when volume drops from 1 to 0.5, one played at 0.4 goes
    // from 0.4 to 0.2.
    for (auto& s : oneShots_) a.SetVolume(s.voice, EffectiveVolume(s.volumeScale));
  }
}

void AudioSource::OnDisable() {
  HaltAll();
}

void AudioSource::OnDestroy() {
  HaltAll();
}

}  // namespace engine
