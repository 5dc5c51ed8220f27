#include "engine/platform/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

int AudioMixVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Linear resampling of mono 16-bit frames to the device rate, duplicated into two channels.
std::vector<std::int16_t> AudioToDeviceFrames(const AudioClip& clip) {
  const auto& src = clip.pcm();
  std::vector<std::int16_t> out;
  if (src.empty()) return out;
  if (clip.sampleRate() == Audio::kDeviceRate) {
    out.reserve(src.size() * 2);
    for (std::int16_t s : src) {
      out.push_back(s);
      out.push_back(s);
    }
    return out;
  }
  const double step = static_cast<double>(clip.sampleRate()) / Audio::kDeviceRate;
  const auto n = static_cast<std::size_t>(static_cast<double>(src.size()) / step);
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto k = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(k);
    const double a = src[std::min(k, src.size() - 1)];
    const double b = src[std::min(k + 1, src.size() - 1)];
    const auto s = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
    out.push_back(s);
    out.push_back(s);
  }
  return out;
}

// ALSA reports every device it cannot open on stderr through its error handler, a dozen lines
// on a machine without sound. libasound is the one SDL loads, so a handler set on it here is
// the one SDL's ALSA driver meets; the first message is kept for the log.
std::string& FirstAlsaComplaint() {
  static std::string first;
  return first;
}

void KeepAlsaComplaint(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                       const char* fmt, ...) {
  std::string& first = FirstAlsaComplaint();
  if (!first.empty() || !fmt) return;
  char text[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  first = text;
}

void QuietenAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = SDL_LoadObject("libasound.so.2");
  if (!lib) {
    SDL_ClearError();
    return;  // no ALSA here: nothing to quieten
  }
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(lib, "snd_lib_error_set_handler")))
    set(&KeepAlsaComplaint);
  // The library stays loaded: the handler lives in its globals.
}

std::string AudioFailureDetail(const char* error) {
  std::string detail = error && *error ? error : "no reason given";
  if (!FirstAlsaComplaint().empty()) detail += "; ALSA: " + FirstAlsaComplaint();
  return detail;
}

}  // namespace

MixerAudio::~MixerAudio() {
  if (state_ == State::Open) {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : converted_)
      if (c->chunk) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
  }
  converted_.clear();
  if (initialisedSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::EnsureDevice() {
  if (state_ == State::Failed) return false;
  if (state_ == State::Open) return true;
  state_ = State::Failed;  // until proven otherwise; every failure below is reported once
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("audio: no sound device ({}); the game plays silent",
                 AudioFailureDetail(SDL_GetError()));
    return false;
  }
  initialisedSdlAudio_ = true;
  // No format changes allowed: SDL converts to whatever the hardware wants, so every chunk can
  // be built in one known format.
  if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    spdlog::warn("audio: cannot open the sound device ({}); the game plays silent",
                 AudioFailureDetail(Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialisedSdlAudio_ = false;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channelSerial_.assign(kChannels, 0);
  state_ = State::Open;
  const char* driver = SDL_GetCurrentAudioDriver();
  spdlog::info("audio: sound device open (driver {})", driver ? driver : "?");
  return true;
}

Mix_Chunk* MixerAudio::ChunkFor(const Clip& clip) {
  auto it = converted_.find(clip.get());
  if (it != converted_.end()) return it->second->chunk;
  auto c = std::make_unique<Converted>();
  c->clip = clip;
  c->frames = AudioToDeviceFrames(*clip);
  if (!c->frames.empty()) {
    // The chunk borrows the frames: Mix_FreeChunk leaves them to us.
    c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->frames.data()),
                                 static_cast<Uint32>(c->frames.size() * sizeof(std::int16_t)));
    if (!c->chunk) spdlog::warn("audio: clip '{}' not loaded ({})", clip->name(), Mix_GetError());
  }
  Mix_Chunk* chunk = c->chunk;
  converted_.emplace(clip.get(), std::move(c));
  return chunk;
}

Audio::Voice MixerAudio::Start(const Clip& clip, bool loop, float volume) {
  if (!clip || clip->frames() == 0 || !EnsureDevice()) return {};
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return {};
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(channelSerial_.size())) {
    if (channel >= 0) Mix_HaltChannel(channel);
    return {};  // every channel busy: this sound is dropped
  }
  Mix_Volume(channel, AudioMixVolume(volume));
  const Voice v{channel, nextSerial_++};
  channelSerial_[static_cast<std::size_t>(channel)] = v.serial;
  return v;
}

bool MixerAudio::Owns(Voice v) const {
  return state_ == State::Open && v.channel >= 0 &&
         v.channel < static_cast<int>(channelSerial_.size()) &&
         channelSerial_[static_cast<std::size_t>(v.channel)] == v.serial;
}

void MixerAudio::Halt(Voice v) {
  if (Owns(v)) Mix_HaltChannel(v.channel);
}

void MixerAudio::Pause(Voice v) {
  if (!Owns(v)) return;
  // The mixer marks a channel paused with the tick count: a pause in SDL's first millisecond
  // would not hold.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Pause(v.channel);
}

void MixerAudio::Resume(Voice v) {
  if (Owns(v)) Mix_Resume(v.channel);
}

void MixerAudio::SetVolume(Voice v, float volume) {
  if (Owns(v)) Mix_Volume(v.channel, AudioMixVolume(volume));
}

bool MixerAudio::Sounding(Voice v) const {
  return Owns(v) && Mix_Playing(v.channel) != 0;
}

}  // namespace engine
