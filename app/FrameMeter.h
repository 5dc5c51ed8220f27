#pragma once
// The cost of each steady frame of a run that reports: its time around the engine's step and
// the heap allocations made during it. Kept in fixed memory whatever the length of the run:
// the frame times go into a histogram of logarithmic bins, each kBinRatio wide, which is
// enough for the 99th percentile; the mean, the count, the least and the most are kept
// exactly.

#include <array>
#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/AllocationCount.h"
#include "engine/core/Engine.h"

namespace app {

class FrameMeter {
 public:
  // Frames before this much real game-clock time are the start-up (scene builds, the field
  // being laid, the crowd placed) and are left out of the figures.
  static constexpr double kSteadyAfterSeconds = 5;
  // Bins from kLowestMs to kHighestMs, each this factor wider than its lower edge; times
  // outside fall in the first or the last bin.
  static constexpr double kBinRatio = 1.005;
  static constexpr double kLowestMs = 1e-3;
  static constexpr double kHighestMs = 1e5;

  explicit FrameMeter(bool on) : on_(on) {}

  // Runs `step` (one engine frame) and, once the run is steady, records its cost.
  template <typename StepFn>
  void Measure(engine::Engine& e, StepFn step) {
    if (!on_ || e.time().unscaledTime < kSteadyAfterSeconds) {
      step();
      return;
    }
    const std::uint64_t allocationsBefore = engine::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto end = std::chrono::steady_clock::now();
    Record(std::chrono::duration<double, std::milli>(end - start).count(),
           engine::AllocationCount() - allocationsBefore);
  }

  // One steady frame of `millis` milliseconds that made `allocations` heap allocations.
  void Record(double millis, std::uint64_t allocations);

  std::uint64_t frames() const { return frames_; }
  // The mean frame time in ms; 0 without frames.
  double MeanMs() const;
  // The 99th percentile in ms: the frame time at rank min(n - 1, n x 99 / 100) of the n frames
  // sorted. Never below it, and above it by at most the width of its bin (0.5 %) when it lies
  // between kLowestMs and kHighestMs; 0 without frames.
  double P99Ms() const;

  // steadyFrames, frameMsMean, frameMsP99 and allocationsPerFrame; the last three are null
  // when no frame was steady.
  void AddTo(nlohmann::json& j) const;

 private:
  static constexpr int kBins = 3694;  // ceil(log(kHighestMs / kLowestMs) / log(kBinRatio))
  static int BinOf(double millis);
  static double LowerEdge(int bin);

  bool on_;
  std::array<std::uint64_t, kBins> counts_{};
  std::uint64_t frames_ = 0;
  double sumMs_ = 0;
  double leastMs_ = 0;
  double mostMs_ = 0;
  std::uint64_t allocations_ = 0;
};

}  // namespace app
