#pragma once
// A sound clip: mono PCM held in memory. Clips are built from samples our code synthesises;
// nothing is read from files.

#include <cstdint>
#include <memory>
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

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return pcm_.size(); }
  // Seconds.
  float length() const { return static_cast<float>(pcm_.size()) / static_cast<float>(sampleRate_); }
  // Signed 16-bit mono frames.
  const std::vector<std::int16_t>& pcm() const { return pcm_; }

 private:
  AudioClip() = default;
  std::string name_;
  int sampleRate_ = 44100;
  std::vector<std::int16_t> pcm_;
};

using Clip = std::shared_ptr<const AudioClip>;

}  // namespace engine
