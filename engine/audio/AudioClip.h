#pragma once
// A sound clip: mono PCM held in memory. Clips are built from samples our code synthesises;
// nothing is read from files. A deferred clip knows its length at once and synthesises its
// samples when they are first needed (by a sound output that plays it, or ahead of time on
// another thread), so a run that is never heard never pays for them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `samples` are mono, nominally in [-1, 1] (values beyond are clipped, NaN reads as 0), at
  // `sampleRate` frames per second (clamped to at least 1).
  static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                      const std::vector<float>& samples,
                                                      int sampleRate = 44100);

  // A clip of `seconds` (frames: seconds x sampleRate, truncated) whose samples `synthesise`
  // makes on first use, as FromSamples takes them; a result of another length is cut or padded
  // with silence to the promised one. `synthesise` may run on any thread, once.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, double seconds, int sampleRate,
                                                   std::function<std::vector<float>()> synthesise);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return frames_; }
  // Seconds.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }
  // Signed 16-bit mono frames; a deferred clip synthesises them here on the first call (a
  // concurrent caller waits for it).
  const std::vector<std::int16_t>& pcm() const;
  // The samples exist (always, but for a deferred clip not yet asked for them).
  bool synthesised() const;

 private:
  AudioClip() = default;
  static std::vector<std::int16_t> ToPcm(const std::vector<float>& samples);
  std::string name_;
  int sampleRate_ = 44100;
  std::size_t frames_ = 0;
  std::function<std::vector<float>()> synthesise_;
  mutable std::once_flag made_;
  mutable std::vector<std::int16_t> pcm_;
  mutable std::atomic<bool> ready_{true};
};

using Clip = std::shared_ptr<const AudioClip>;

}  // namespace engine
