#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Clip AudioClip::FromSamples(std::string name, const std::vector<float>& samples, int sampleRate) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = std::max(1, sampleRate);
  clip->pcm_.reserve(samples.size());
  for (float s : samples) {
    const float v = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    clip->pcm_.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0f)));
  }
  return clip;
}

}  // namespace engine
