// Sound: clips from samples, the sound player's state on the real-time clock (headless), and
// the mixer output on SDL's dummy driver, with no driver at all and with ALSA but no card.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/MixerAudio.h"
#include "engine/store/ProfileStore.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::Clip;
using engine::Engine;
using engine::MixerAudio;

namespace {

constexpr float kFrame = 0.02f;  // seconds

// A clip of `seconds` at 100 frames per second: easy lengths, converted all the same.
Clip TestClip(float seconds, int rate = 100) {
  std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.3f * static_cast<float>(i));
  return AudioClip::FromSamples("test", s, rate);
}

void RunFor(Engine& e, float seconds) {
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) e.Step(kFrame);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

int AudioWarnings() {
  int n = 0;
  for (const std::string& line : engine::Log::CapturedLines())
    n += line.find("[warning] audio:") != std::string::npos;
  return n;
}

TEST(AudioClipTest, SamplesAreClippedToSixteenBitsAndTimedByTheirRate) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Clip c = AudioClip::FromSamples("c", {0, 1, -1, 2, -3, nan, 0.5f}, 100);
  EXPECT_EQ(c->pcm(), (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 0, 16384}));
  EXPECT_FLOAT_EQ(c->length(), 0.07f);
  EXPECT_EQ(c->name(), "c");
  EXPECT_EQ(AudioClip::FromSamples("odd", {0, 0}, 0)->sampleRate(), 1);
  EXPECT_FLOAT_EQ(AudioClip::FromSamples("none", {}, 100)->length(), 0);
}

// A deferred clip is timed at once and synthesised on first use, once, at its promised length;
// a silent engine plays it without ever synthesising it, and a mixer synthesises it to play.
TEST(AudioClipTest, ADeferredClipSynthesisesOnceWhenFirstHeard) {
  std::atomic<int> made{0};
  auto synth = [&made](std::size_t n) {
    return [&made, n] {
      ++made;
      return std::vector<float>(n, 0.5f);
    };
  };
  const Clip longer = AudioClip::Deferred("longer", 0.5, 100, synth(80));
  EXPECT_EQ(longer->frames(), 50u);
  EXPECT_FLOAT_EQ(longer->length(), 0.5f);
  EXPECT_FALSE(longer->synthesised());
  std::thread other([&] { (void)longer->pcm(); });
  const auto& pcm = longer->pcm();
  other.join();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(longer->synthesised());
  EXPECT_EQ(pcm, std::vector<std::int16_t>(50, 16384)) << "cut to its length";
  EXPECT_EQ(AudioClip::Deferred("shorter", 0.5, 100, synth(20))->pcm().back(), 0)
      << "padded with silence";

  made = 0;
  Engine e;  // headless: silent output
  auto* src = e.CreateObject("speaker")->AddComponent<AudioSource>();
  e.Step(kFrame);
  src->clip = AudioClip::Deferred("theme", 1, 100, synth(100));
  src->loop = true;
  src->Play();
  src->PlayOneShot(AudioClip::Deferred("pop", 0.2, 100, synth(20)));
  RunFor(e, 0.5f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_EQ(made, 0);

  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  MixerAudio mixer;
  EXPECT_TRUE(mixer.Start(AudioClip::Deferred("heard", 1, 100, synth(100)), false, 1));
  EXPECT_EQ(made, 1);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    src = e.CreateObject("speaker")->AddComponent<AudioSource>();
    e.Step(kFrame);  // the source's Start
  }
  Engine e;
  AudioSource* src = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthAndALoopWrapsUntilStopped) {
  src->clip = TestClip(0.5f);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  RunFor(e, 0.4f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.4f, 1e-3);
  RunFor(e, 0.2f);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), 0);

  src->loop = true;
  src->Play();
  RunFor(e, 1.2f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.2f, 1e-3);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), 0);
  src->Play();  // after a stop the clip starts over
  RunFor(e, 0.1f);
  EXPECT_NEAR(src->time(), 0.1f, 1e-3);

  src->clip = nullptr;
  src->Play();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, ADelayedStartWaitsInRealTimeAndReplacesTheClipPlaying) {
  src->clip = TestClip(2);
  src->Play();
  RunFor(e, 0.5f);
  e.time().timeScale = 0;  // sounds keep real time through a pause
  src->clip = TestClip(0.5f);
  src->PlayDelayed(0.3f);
  src->clip = nullptr;  // the pending start keeps the clip it was given
  EXPECT_TRUE(src->isWaiting());
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), 0);
  RunFor(e, 0.28f);
  EXPECT_TRUE(src->isWaiting());
  RunFor(e, 0.1f);
  EXPECT_FALSE(src->isWaiting());
  EXPECT_NEAR(src->time(), 0.08f, 1e-3);
  RunFor(e, 0.5f);
  EXPECT_FALSE(src->isPlaying());  // the short clip ran out; the long one was not resumed

  src->clip = TestClip(0.5f);
  for (float delay : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(delay);
    src->PlayDelayed(delay);
    EXPECT_FALSE(src->isWaiting());
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
  }
}

TEST_F(AudioSourceTest, APausedClipHoldsItsPlaceAndResumesFromThere) {
  src->clip = TestClip(0.5f);
  src->Play();
  RunFor(e, 0.3f);
  src->Pause();
  EXPECT_TRUE(src->isPaused());
  EXPECT_FALSE(src->isPlaying());
  RunFor(e, 1);  // twice the clip's length: a paused clip does not run out
  EXPECT_NEAR(src->time(), 0.3f, 1e-3);
  src->Resume();
  EXPECT_TRUE(src->isPlaying());
  RunFor(e, 0.1f);
  EXPECT_NEAR(src->time(), 0.4f, 1e-3);
  RunFor(e, 0.12f);
  EXPECT_FALSE(src->isPlaying()) << "the rest of the clip, then its end";

  // A pending start keeps the rest of its wait.
  src->PlayDelayed(0.2f);
  RunFor(e, 0.1f);
  src->Pause();
  RunFor(e, 1);
  EXPECT_FALSE(src->isPlaying());
  src->Resume();
  EXPECT_TRUE(src->isWaiting());
  RunFor(e, 0.08f);
  EXPECT_TRUE(src->isWaiting());
  RunFor(e, 0.04f);
  EXPECT_FALSE(src->isWaiting());
  EXPECT_TRUE(src->isPlaying());

  // Play and Stop go on as usual; Pause and Resume do nothing out of turn.
  src->Pause();
  src->Play();
  EXPECT_FALSE(src->isPaused());
  EXPECT_FLOAT_EQ(src->time(), 0);
  src->Pause();
  src->Stop();
  src->Resume();
  EXPECT_FALSE(src->isPlaying());
  src->Pause();
  EXPECT_FALSE(src->isPaused()) << "nothing to pause";
}

TEST_F(AudioSourceTest, OneShotsOverlapOutliveReplaysAndEndWithStop) {
  src->PlayOneShot(TestClip(0.3f));
  RunFor(e, 0.1f);
  src->PlayOneShot(TestClip(0.3f));
  src->PlayOneShot(nullptr);
  src->PlayOneShot(TestClip(0));
  EXPECT_EQ(src->oneShotCount(), 2);
  EXPECT_FALSE(src->isPlaying());  // one-shots are not the main clip
  src->clip = TestClip(1);
  src->Play();
  RunFor(e, 0.22f);
  EXPECT_EQ(src->oneShotCount(), 1);
  src->PlayOneShot(TestClip(0.3f));
  src->Stop();
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, DeactivationStopsEverythingAndReactivationDoesNotResume) {
  src->clip = TestClip(1);
  src->loop = true;
  src->Play();
  src->PlayOneShot(TestClip(1));
  src->gameObject().SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 0);
  src->gameObject().SetActive(true);
  RunFor(e, 0.1f);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(src->audible());  // headless
}

// ---- output -------------------------------------------------------------------------

// A headless engine plays silent even when its platform offers the mixer.
TEST(AudioDeviceTest, HeadlessNeverOpensTheDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Engine::Options o;
  o.headless = true;
  o.platform.audio = std::make_shared<MixerAudio>();
  Engine e(std::move(o));
  auto* src = e.CreateObject("speaker")->AddComponent<AudioSource>();
  e.Step(kFrame);
  src->clip = TestClip(1);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(e.audio().silent());
  EXPECT_FALSE(e.audio().Start(TestClip(1), false, 1));
  EXPECT_FALSE(e.audio().deviceOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioDeviceTest, TheDummyDriverMixesVoicesOnChannelsAndStaleVoicesTouchNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  {
    MixerAudio a;
    EXPECT_FALSE(a.silent());
    const Audio::Voice first = a.Start(TestClip(2, 22050), false, 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(a.deviceOpen());
    EXPECT_TRUE(a.Sounding(first));
    a.Halt(first);
    EXPECT_FALSE(a.Sounding(first));

    const Audio::Voice second = a.Start(TestClip(2, Audio::kDeviceRate), true, 0.5f);
    ASSERT_TRUE(second);
    ASSERT_EQ(second.channel, first.channel);  // the freed channel is reused
    a.Halt(first);
    a.SetVolume(first, 0);
    EXPECT_TRUE(a.Sounding(second));

    EXPECT_FALSE(a.Start(TestClip(0), false, 1));
    std::vector<Audio::Voice> more;
    for (int i = 1; i < Audio::kChannels; ++i) more.push_back(a.Start(TestClip(2), true, 1));
    for (const auto& v : more) EXPECT_TRUE(v);
    EXPECT_FALSE(a.Start(TestClip(2), true, 1));  // every channel busy: dropped
    EXPECT_TRUE(a.Sounding(second));
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // closed with its owner
}

TEST(AudioDeviceTest, APausedVoiceKeepsItsChannelUntilResumed) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  MixerAudio a;
  const Audio::Voice v = a.Start(TestClip(2), true, 1);
  ASSERT_TRUE(v);
  a.Pause(v);
  EXPECT_EQ(Mix_Paused(v.channel), 1);
  EXPECT_TRUE(a.Sounding(v));
  const Audio::Voice other = a.Start(TestClip(2), true, 1);
  EXPECT_NE(other.channel, v.channel) << "a paused channel is not taken";
  a.Resume(v);
  EXPECT_EQ(Mix_Paused(v.channel), 0);
  a.Halt(v);
  a.Resume(v);  // stale: touches nothing
  EXPECT_TRUE(a.Sounding(other));
}

TEST(AudioDeviceTest, AnEngineWithSoundDrivesTheMixerFromItsSources) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Engine::Options o;
  o.headless = false;
  o.platform.audio = std::make_shared<MixerAudio>();
  Engine e(std::move(o));
  auto* src = e.CreateObject("speaker")->AddComponent<AudioSource>();
  e.Step(kFrame);
  src->clip = TestClip(0.2f);
  src->Play();
  EXPECT_TRUE(e.audio().deviceOpen());
  EXPECT_TRUE(src->audible());
  src->mute = true;
  EXPECT_FALSE(src->audible());
  src->mute = false;
  src->output = std::make_shared<engine::AudioMixerGroup>();
  src->output->volume = 0;
  EXPECT_FALSE(src->audible());
  RunFor(e, 0.3f);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioDeviceTest, WithoutADriverTheFailureIsLoggedOnceAndPlayGoesOnSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "none");
  engine::Log::CaptureForTests();
  engine::Log::ClearCaptured();
  Engine::Options o;
  o.headless = false;
  o.platform.audio = std::make_shared<MixerAudio>();
  Engine e(std::move(o));
  auto* src = e.CreateObject("speaker")->AddComponent<AudioSource>();
  e.Step(kFrame);
  src->clip = TestClip(0.5f);
  src->Play();
  src->PlayOneShot(TestClip(0.5f));
  RunFor(e, 0.1f);
  src->PlayDelayed(0.1f);
  RunFor(e, 0.2f);
  EXPECT_TRUE(e.audio().silent());
  EXPECT_FALSE(e.audio().deviceOpen());
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 1);
  EXPECT_EQ(AudioWarnings(), 1);
}

// ALSA on a machine without a sound card prints a dozen lines of its own on stderr; the mixer
// keeps them out of the terminal, and the failure is still one line of the log.
TEST(AudioDeviceTest, ALSAsComplaintsStayOutOfTheTerminal) {
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  engine::Log::CaptureForTests();
  engine::Log::ClearCaptured();
  char path[] = "/tmp/deepfin-stderr-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(file, 2);
  bool opened = false;
  {
    MixerAudio a;
    opened = static_cast<bool>(a.Start(TestClip(0.5f), false, 1));
    EXPECT_EQ(opened, a.deviceOpen());
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream printed;
  printed << in.rdbuf();
  std::remove(path);
  EXPECT_EQ(printed.str().find("ALSA lib"), std::string::npos) << printed.str();
  if (!opened) {
    EXPECT_EQ(AudioWarnings(), 1);
  }
}

}  // namespace
