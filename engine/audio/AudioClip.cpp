/*
 * Turns float samples into the 16-bit frames a clip holds, at once for FromSamples and on the
 * first pcm() call for Deferred. A deferred clip fixes its frame count up front and pcm() makes
 * the data fit it, so frames() and length() read the same before and after synthesis.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::int16_t> AudioClip::ToPcm(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  for (float s : samples) {
    const float v = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    // 1 becomes 32767 and -1 becomes -32767, so the cast can't overflow.
    pcm.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0f)));
  }
  return pcm;
}

Clip AudioClip::FromSamples(std::string name, const std::vector<float>& samples, int sampleRate) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = std::max(1, sampleRate);
  clip->pcm_ = ToPcm(samples);
  clip->frames_ = clip->pcm_.size();
  return clip;
}

Clip AudioClip::Deferred(std::string name, double seconds, int sampleRate,
                         std::function<std::vector<float>()> synthesise) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = std::max(1, sampleRate);
  // 0.5 s at 44100 gives 22050 frames; zero, negative or NaN seconds give none.
  clip->frames_ = seconds > 0 ? static_cast<std::size_t>(seconds * clip->sampleRate_) : 0;
  clip->synthesise_ = std::move(synthesise);
  clip->ready_ = false;
  return clip;
}

const std::vector<std::int16_t>& AudioClip::pcm() const {
  if (synthesise_)
    std::call_once(made_, [this] {
      pcm_ = ToPcm(synthesise_());
      pcm_.resize(frames_, 0);
      // Set last, so a true synthesised() means pcm_ is already complete.
      ready_ = true;
    });
  return pcm_;
}

bool AudioClip::synthesised() const {
  return ready_;
}

}  // namespace engine
