// The run report's frame figures: the same mean and 99th percentile as sorting every frame
// time would give (the percentile within its bin's width), in memory that does not grow with
// the length of the run.
#include "app/FrameMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/AllocationCount.h"

namespace app {
namespace {

// What the report held when it kept every frame: the mean, and the time at rank
// min(n - 1, n x 99 / 100) of the sorted times.
struct Exact {
  double mean, p99;
};
Exact ExactFigures(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  return {sum / static_cast<double>(ms.size()), ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

TEST(FrameMeter, MeanAndPercentileAreThoseOfEveryFrameSorted) {
  std::mt19937 random(7);
  struct Case {
    const char* name;
    std::vector<double> ms;
  };
  std::vector<Case> cases;
  auto draw = [&](int n, auto distribution) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(distribution(random));
    return out;
  };
  cases.push_back({"one frame", {16.7}});
  cases.push_back({"all alike", std::vector<double>(5000, 4.25)});
  cases.push_back({"fewer than a hundred", draw(37, std::uniform_real_distribution<>(1, 30))});
  cases.push_back({"uniform", draw(20000, std::uniform_real_distribution<>(0.5, 20))});
  cases.push_back({"long tail", draw(50000, std::lognormal_distribution<>(0.5, 1.2))});
  std::vector<double> spikes(9900, 2.0);
  spikes.insert(spikes.end(), 100, 250.0);
  cases.push_back({"one frame in a hundred stalls", spikes});
  cases.push_back({"outside the bins", {0.0, 1e-6, 3.0, 2e5, 7.5}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameMeter meter(true);
    for (double v : c.ms) meter.Record(v, 2);
    const Exact exact = ExactFigures(c.ms);
    EXPECT_EQ(meter.frames(), c.ms.size());
    EXPECT_NEAR(meter.MeanMs(), exact.mean, 1e-9 * exact.mean);
    EXPECT_GE(meter.P99Ms(), exact.p99) << "never below the frame at the 99th percentile";
    EXPECT_LE(meter.P99Ms(), exact.p99 * FrameMeter::kBinRatio + 1e-12);
    nlohmann::json j;
    meter.AddTo(j);
    EXPECT_EQ(j["steadyFrames"], c.ms.size());
    EXPECT_EQ(j["frameMsMean"].get<double>(), meter.MeanMs());
    EXPECT_EQ(j["frameMsP99"].get<double>(), meter.P99Ms());
    EXPECT_EQ(j["allocationsPerFrame"].get<double>(), 2.0);
  }
}

TEST(FrameMeter, AnyNumberOfFramesFitsTheMemoryItStartedWith) {
  FrameMeter meter(true);
  const std::uint64_t before = engine::AllocationCount();
  for (int i = 0; i < 2'000'000; ++i) meter.Record(1.0 + (i % 977) * 0.05, 0);
  EXPECT_EQ(engine::AllocationCount() - before, 0u);
  EXPECT_EQ(meter.frames(), 2'000'000u);
  EXPECT_LE(sizeof(FrameMeter), 64u * 1024u);
}

TEST(FrameMeter, WithoutSteadyFramesTheFiguresAreNull) {
  FrameMeter meter(true);
  nlohmann::json j;
  meter.AddTo(j);
  EXPECT_EQ(j["steadyFrames"], 0);
  EXPECT_TRUE(j["frameMsMean"].is_null());
  EXPECT_TRUE(j["frameMsP99"].is_null());
  EXPECT_TRUE(j["allocationsPerFrame"].is_null());
}

}  // namespace
}  // namespace app
