#pragma once
// The device's memory as a page can know it: the total from navigator.deviceMemory (gigabytes,
// rounded and capped at 8 by the browser; 4 where it says nothing), and as available what the
// page's heap may still grow by (a 32-bit WebAssembly heap ends at 2 GB), at most the total.

#include "engine/platform/MemoryInfo.h"

namespace web {

class BrowserMemoryInfo : public engine::MemoryInfo {
 public:
  std::int64_t TotalBytes() const override;
  std::int64_t AvailableBytes() const override;
};

}  // namespace web
