#include "app/FrameMeter.h"

#include <algorithm>
#include <cmath>

namespace app {

double FrameMeter::LowerEdge(int bin) {
  return kLowestMs * std::pow(kBinRatio, bin);
}

int FrameMeter::BinOf(double millis) {
  if (!(millis > kLowestMs)) return 0;  // NaN too
  int bin = static_cast<int>(std::log(millis / kLowestMs) / std::log(kBinRatio));
  bin = std::clamp(bin, 0, kBins - 1);
  // The logarithm may round across an edge: settle on the bin whose edges hold the time.
  while (bin > 0 && LowerEdge(bin) > millis) --bin;
  while (bin + 1 < kBins && LowerEdge(bin + 1) <= millis) ++bin;
  return bin;
}

void FrameMeter::Record(double millis, std::uint64_t allocations) {
  if (!(millis >= 0)) millis = 0;
  ++counts_[static_cast<std::size_t>(BinOf(millis))];
  leastMs_ = frames_ == 0 ? millis : std::min(leastMs_, millis);
  mostMs_ = frames_ == 0 ? millis : std::max(mostMs_, millis);
  ++frames_;
  sumMs_ += millis;
  allocations_ += allocations;
}

double FrameMeter::MeanMs() const {
  return frames_ == 0 ? 0 : sumMs_ / static_cast<double>(frames_);
}

double FrameMeter::P99Ms() const {
  if (frames_ == 0) return 0;
  const std::uint64_t rank = std::min(frames_ - 1, frames_ * 99 / 100);
  std::uint64_t below = 0;
  int bin = 0;
  for (; bin < kBins - 1; ++bin) {
    below += counts_[static_cast<std::size_t>(bin)];
    if (below > rank) break;
  }
  // The bin's upper edge, within what was seen; the last bin has no upper edge.
  if (bin == kBins - 1) return mostMs_;
  return std::clamp(LowerEdge(bin + 1), leastMs_, mostMs_);
}

void FrameMeter::AddTo(nlohmann::json& j) const {
  j["steadyFrames"] = frames_;
  if (frames_ == 0) {
    j["frameMsMean"] = nullptr;
    j["frameMsP99"] = nullptr;
    j["allocationsPerFrame"] = nullptr;
    return;
  }
  j["frameMsMean"] = MeanMs();
  j["frameMsP99"] = P99Ms();
  j["allocationsPerFrame"] = static_cast<double>(allocations_) / static_cast<double>(frames_);
}

}  // namespace app
