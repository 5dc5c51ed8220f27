#pragma once
// The matches the benchmarks measure: a fresh engine with an in-memory profile and a fixed
// seed, the game started in a mode with the bot at the controls, and five seconds played so
// every enemy is in and the field is being eaten.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "arena/EnemyGenerator.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"

namespace bench {

constexpr float kBenchFrame = 1.0f / 60;  // seconds per frame, as the headless app runs

// nullptr when the game does not start. A `crowd` above 0 makes it a stress arena.
inline std::unique_ptr<engine::Engine> WarmBotMatch(deepfin::Modes mode, int crowd = 0,
                                                    std::uint64_t seed = 42) {
  engine::Log::Init({}, true);
  engine::Engine::Options o;
  o.seed = seed;
  o.store = engine::ProfileStore::InMemory();
  o.presentEveryFrame = false;  // nothing is drawn, as in a headless run
  auto e = std::make_unique<engine::Engine>(std::move(o));
  deepfin::LaunchSettings s;
  s.mode = mode;
  s.bot = true;
  s.crowd = crowd;
  if (!deepfin::StartGame(*e, s).empty()) return nullptr;
  for (int i = 0; i < 60 * 5; ++i) e->Step(kBenchFrame);
  return e;
}

// The fish and field items a frame works on: every active fish (the player, enemies, bonus
// fish) and, in the IO modes, every active item of the field.
inline int MatchEntities(engine::Engine& e) {
  int n = static_cast<int>(e.FindObjectsOfType<deepfin::Stats>().size());
  const deepfin::EnemyGenerator* g = deepfin::EnemyGenerator::instance.get();
  if (g && deepfin::IsIOMode(deepfin::MenuManager::modeSelected))
    for (const auto& item : g->gameObject().children()) n += item->activeSelf();
  return n;
}

// A match that is always being played: each iteration is one frame of a running match, and a
// match that has ended (results, game over, a revive offer or any other stop of the play) is
// replaced, untimed, by a fresh warm one with the next seed. Reports the entities it worked on
// and the time per entity and frame.
class LiveMatch {
 public:
  LiveMatch(benchmark::State& state, deepfin::Modes mode, int crowd = 0)
      : state_(state), mode_(mode), crowd_(crowd) {
    Restart();
  }
  bool ok() const { return e_ != nullptr; }
  engine::Engine& engine() { return *e_; }

  // One timed frame; the check that the match still plays and the entity count are untimed.
  void Frame() {
    e_->Step(kBenchFrame);
    if (++frames_ % kSampleEvery != 0) return;
    state_.PauseTiming();
    Sample();
    if (!Playing()) Restart();
    state_.ResumeTiming();
  }

  // Sets the counters; call once after the loop.
  void Report() {
    if (samples_ == 0) Sample();
    const double entities = entitySum_ / static_cast<double>(samples_);
    state_.counters["entities"] = entities;
    // Seconds per entity and frame: entities times iterations, as a rate, inverted.
    state_.counters["per_entity"] = benchmark::Counter(
        entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state_.counters["restarts"] = restarts_;
  }

 private:
  // Frames between two untimed checks: pausing the clock costs more than a frame.
  static constexpr int kSampleEvery = 64;

  bool Playing() {
    if (deepfin::MatchResult(*e_) != "running") return false;
    if (e_->time().timeScale <= 0) return false;
    const deepfin::PlayerStat* p = deepfin::GameManager::playerStats.get();
    return p && p->gameObject().activeInHierarchy();
  }
  void Sample() {
    entitySum_ += MatchEntities(*e_);
    ++samples_;
  }
  void Restart() {
    if (e_) ++restarts_;
    e_.reset();
    // A match of one benchmark plays the same whether the others ran before it or not: a new
    // engine starts with every static of the game fresh.
    e_ = WarmBotMatch(mode_, crowd_, seed_++);
  }

  benchmark::State& state_;
  deepfin::Modes mode_;
  int crowd_;
  std::uint64_t seed_ = 42;
  std::unique_ptr<engine::Engine> e_;
  std::int64_t frames_ = 0;
  double entitySum_ = 0;
  int samples_ = 0;
  int restarts_ = 0;
};

}  // namespace bench
