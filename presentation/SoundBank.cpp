#include "presentation/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace deepfin {
namespace {

constexpr double kBankPi = 3.14159265358979323846;
constexpr int kBankTableSize = 4096;

enum class BankWave { Sine, Triangle };

// One period of a sine, read with linear interpolation: far cheaper than std::sin per frame.
const std::array<float, kBankTableSize + 1>& BankSineTable() {
  static const auto table = [] {
    std::array<float, kBankTableSize + 1> t{};
    for (int i = 0; i <= kBankTableSize; ++i)
      t[static_cast<std::size_t>(i)] =
          static_cast<float>(std::sin(2 * kBankPi * i / kBankTableSize));
    return t;
  }();
  return table;
}

// `phase` in cycles, [0, 1).
float BankOsc(BankWave w, double phase) {
  if (w == BankWave::Triangle) {
    const double p = phase + 0.25;  // starts at 0 like the sine
    const double f = p - std::floor(p);
    return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
  }
  const double x = phase * kBankTableSize;
  const auto i = static_cast<std::size_t>(x);
  const float frac = static_cast<float>(x - static_cast<double>(i));
  const auto& t = BankSineTable();
  return t[i] + (t[i + 1] - t[i]) * frac;
}

double BankMidi(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// One voice: a frequency glide from `f0` to `f1` Hz (exponential, over the whole note), a
// linear attack, then an exponential decay with time constant `decay` seconds, and a short
// fade over the last 8 ms so no note ends on a click. Times in seconds.
struct BankNote {
  double at = 0;
  double length = 0.2;
  double f0 = 440, f1 = 440;
  float amp = 0.5f;
  BankWave wave = BankWave::Sine;
  double attack = 0.005;
  double decay = 0.1;
  double tremoloHz = 0;
  float tremoloDepth = 0;
};

class BankTrack {
 public:
  // `wrap`: notes running past the end continue from the start, for seamless loops.
  BankTrack(double seconds, bool wrap)
      : frames_(static_cast<std::size_t>(seconds * SoundBank::kRate)), wrap_(wrap) {}

  void Add(const BankNote& n) {
    const double rate = SoundBank::kRate;
    const auto start = static_cast<std::size_t>(n.at * rate);
    const auto count = static_cast<std::size_t>(n.length * rate);
    // Recurrences instead of pow and exp per frame: the glide and the decay are geometric.
    const double glide =
        std::pow(n.f1 / n.f0, 1.0 / std::max<double>(1, static_cast<double>(count)));
    const double fall = std::exp(-1.0 / (n.decay * rate));
    double f = n.f0;
    double decayed = 1;
    double phase = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const double t = static_cast<double>(k) / rate;
      double env = t < n.attack ? t / n.attack : decayed;
      if (t >= n.attack) decayed *= fall;
      const double left = n.length - t;
      if (left < 0.008) env *= left / 0.008;
      if (n.tremoloDepth > 0)
        env *= 1.0 - n.tremoloDepth * 0.5 * (1 - std::cos(2 * kBankPi * n.tremoloHz * t));
      std::size_t at = start + k;
      if (at >= frames_.size()) {
        if (!wrap_) break;
        at %= frames_.size();
      }
      frames_[at] += n.amp * static_cast<float>(env) * BankOsc(n.wave, phase);
      phase += f / rate;
      if (phase >= 1) phase -= 1;
      f *= glide;
    }
  }

  // Scales to the given peak (0 to 1).
  std::vector<float> Take(float peak) {
    float m = 0;
    for (float s : frames_) m = std::max(m, std::abs(s));
    if (m > 0)
      for (float& s : frames_) s *= peak / m;
    return std::move(frames_);
  }

 private:
  std::vector<float> frames_;
  bool wrap_;
};

// A bubble: a sine that rises quickly as it pops, with a faint octave above.
void BankBubble(BankTrack& t, double at, double f0, double f1, float amp, double decay) {
  t.Add({at, 0.12, f0, f1, amp, BankWave::Sine, 0.003, decay});
  t.Add({at, 0.1, f0 * 2, f1 * 2, amp * 0.18f, BankWave::Sine, 0.003, decay * 0.7});
}

// Lengths in seconds, known before the sounds are synthesised.
constexpr double kEatEnemySeconds = 0.22;
constexpr double kEatEnemy2Seconds = 0.26;
constexpr double kTransformSeconds = 0.8;
constexpr double kBossSeconds = 1.3;
constexpr double kBossEatSeconds = 0.62;
constexpr double kThemeBeat = 60.0 / 96.0;            // seconds
constexpr double kThemeSeconds = 4 * 4 * kThemeBeat;  // four bars of four beats

std::vector<float> BankEatEnemy() {
  BankTrack t(kEatEnemySeconds, false);
  BankBubble(t, 0.0, 280, 1100, 0.9f, 0.035);
  BankBubble(t, 0.06, 520, 1600, 0.5f, 0.025);
  return t.Take(0.8f);
}

std::vector<float> BankEatEnemy2() {
  BankTrack t(kEatEnemy2Seconds, false);
  BankBubble(t, 0.0, 420, 1300, 0.8f, 0.03);
  BankBubble(t, 0.045, 360, 1100, 0.6f, 0.03);
  BankBubble(t, 0.095, 600, 1800, 0.45f, 0.022);
  return t.Take(0.8f);
}

std::vector<float> BankTransform() {
  BankTrack t(kTransformSeconds, false);
  const int notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
  for (int i = 0; i < 5; ++i) {
    const double f = BankMidi(notes[i]);
    t.Add({i * 0.07, 0.38, f, f, 0.5f, BankWave::Triangle, 0.005, 0.12});
  }
  t.Add({0.0, 0.5, 300, 1200, 0.25f, BankWave::Sine, 0.05, 0.3});
  return t.Take(0.75f);
}

std::vector<float> BankBoss() {
  BankTrack t(kBossSeconds, false);
  const BankNote low{0.0,  1.25, BankMidi(38), BankMidi(38), 0.5f, BankWave::Triangle, 0.08,
                     0.55, 6,    0.35f};
  t.Add(low);
  BankNote fifth = low;
  fifth.f0 = fifth.f1 = BankMidi(45);
  fifth.wave = BankWave::Sine;
  fifth.amp = 0.35f;
  t.Add(fifth);
  BankNote minor = fifth;
  minor.f0 = minor.f1 = BankMidi(41);
  minor.amp = 0.2f;
  minor.tremoloHz = 4.5;
  t.Add(minor);
  t.Add({0.1, 0.7, 220, 110, 0.3f, BankWave::Sine, 0.02, 0.3});
  return t.Take(0.8f);
}

std::vector<float> BankBossEat() {
  BankTrack t(kBossEatSeconds, false);
  t.Add({0.0, 0.45, 320, 55, 1.0f, BankWave::Sine, 0.005, 0.15});
  t.Add({0.0, 0.45, 160, 40, 0.4f, BankWave::Triangle, 0.005, 0.12});
  BankBubble(t, 0.26, 200, 700, 0.4f, 0.04);
  BankBubble(t, 0.34, 260, 900, 0.25f, 0.03);
  return t.Take(0.85f);
}

// Four bars at 96 beats per minute over Am7, Fmaj7, Cmaj7 and G6: a slow sine pad with a
// slightly detuned twin, a soft triangle bass on beats one and three, and a sparse bell-like
// melody on the A minor pentatonic.
std::vector<float> BankTheme() {
  constexpr double beat = kThemeBeat;
  constexpr double bar = 4 * beat;
  BankTrack t(kThemeSeconds, true);
  const int bass[4] = {45, 41, 48, 43};
  const int pads[4][4] = {{57, 60, 64, 67}, {53, 57, 60, 64}, {59, 60, 64, 67}, {55, 59, 62, 64}};
  // Eighth notes; 0 is a rest.
  const int melody[4][8] = {{76, 0, 81, 0, 79, 76, 0, 72},
                            {81, 0, 84, 0, 81, 79, 0, 76},
                            {79, 0, 76, 0, 74, 76, 0, 79},
                            {74, 0, 76, 79, 0, 74, 0, 0}};
  for (int b = 0; b < 4; ++b) {
    const double at = b * bar;
    for (int note : pads[b]) {
      const double f = BankMidi(note);
      t.Add({at, bar + 0.9, f, f, 0.06f, BankWave::Sine, 0.6, 2.0});
      t.Add({at, bar + 0.9, f + 0.7, f + 0.7, 0.04f, BankWave::Sine, 0.7, 2.0});
    }
    for (int half = 0; half < 2; ++half) {
      const double f = BankMidi(bass[b]);
      t.Add({at + half * 2 * beat, 1.2, f, f, 0.2f, BankWave::Triangle, 0.02, 0.5});
    }
    for (int step = 0; step < 8; ++step) {
      const int note = melody[b][step];
      if (note == 0) continue;
      const double f = BankMidi(note);
      const double when = at + step * beat / 2;
      t.Add({when, 0.9, f, f, 0.12f, BankWave::Sine, 0.005, 0.25});
      t.Add({when, 0.5, 2 * f, 2 * f, 0.025f, BankWave::Sine, 0.005, 0.12});
    }
  }
  return t.Take(0.45f);
}

}  // namespace

const engine::Clip& SoundBank::EatEnemy() {
  static const engine::Clip clip =
      engine::AudioClip::Deferred("eatEnemy", kEatEnemySeconds, kRate, BankEatEnemy);
  return clip;
}

const engine::Clip& SoundBank::EatEnemy2() {
  static const engine::Clip clip =
      engine::AudioClip::Deferred("eatEnemy2", kEatEnemy2Seconds, kRate, BankEatEnemy2);
  return clip;
}

const engine::Clip& SoundBank::Transform() {
  static const engine::Clip clip =
      engine::AudioClip::Deferred("transformSound", kTransformSeconds, kRate, BankTransform);
  return clip;
}

const engine::Clip& SoundBank::Boss() {
  static const engine::Clip clip =
      engine::AudioClip::Deferred("bossSound", kBossSeconds, kRate, BankBoss);
  return clip;
}

const engine::Clip& SoundBank::BossEat() {
  static const engine::Clip clip =
      engine::AudioClip::Deferred("bossEatSound", kBossEatSeconds, kRate, BankBossEat);
  return clip;
}

const engine::Clip& SoundBank::Theme() {
  static const engine::Clip clip =
      engine::AudioClip::Deferred("themeSound", kThemeSeconds, kRate, BankTheme);
  return clip;
}

void SoundBank::SynthesiseAll() {
  // The theme first: the menu plays it.
  for (const engine::Clip* c :
       {&Theme(), &EatEnemy(), &EatEnemy2(), &Transform(), &Boss(), &BossEat()})
    (*c)->pcm();
}

}  // namespace deepfin
