/*
 * Works out total and available memory from two page readings, taken afresh on each call.
 */
#include "web/BrowserMemoryInfo.h"

#include <emscripten.h>
#include <emscripten/heap.h>

#include <algorithm>

// clang-format off
EM_JS(double, deepfin_device_memory_gb, (), {
  const gb = navigator.deviceMemory;
  return typeof gb === "number" && gb > 0 ? gb : 4;
});
// clang-format on

namespace web {
namespace {

constexpr std::int64_t kHeapLimit = std::int64_t{2} << 30;  // bytes a wasm32 heap can reach

}  // namespace

std::int64_t BrowserMemoryInfo::TotalBytes() const {
  return static_cast<std::int64_t>(deepfin_device_memory_gb() * (1 << 30));
}

std::int64_t BrowserMemoryInfo::AvailableBytes() const {
  const auto heap = static_cast<std::int64_t>(emscripten_get_heap_size());
  // With 0.5 GB reported and a 256 MB heap, 1792 MB of growth is cut to 512 MB.
  return std::clamp<std::int64_t>(kHeapLimit - heap, 0, TotalBytes());
}

}  // namespace web
