#pragma once
// The machine's memory as the operating system reports it: the total, and what is available to
// a new program without swapping. Both in bytes; a query that cannot be answered throws
// std::runtime_error with the reason.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

class MemoryInfo {
 public:
  virtual ~MemoryInfo() = default;
  virtual std::int64_t TotalBytes() const = 0;
  virtual std::int64_t AvailableBytes() const = 0;
};

// Linux: MemTotal and MemAvailable of /proc/meminfo.
class ProcMemoryInfo : public MemoryInfo {
 public:
  std::filesystem::path file = "/proc/meminfo";
  // Set: the machine is taken to have this many megabytes (of 2^20 bytes) in all, so a weak
  // phone can be tried on a desktop; the available memory is then at most that much.
  std::optional<std::int64_t> believedTotalMb;
  std::int64_t TotalBytes() const override;
  std::int64_t AvailableBytes() const override;
};

// Set by tests. The defaults are a mid-sized phone with little memory to spare: 4096 MB in
// all and 40 MB available, which is below the ad service's start-up threshold.
class FakeMemoryInfo : public MemoryInfo {
 public:
  double totalMb = 4096;
  double availableMb = 40;
  bool fails = false;  // every query throws
  std::int64_t TotalBytes() const override;
  std::int64_t AvailableBytes() const override;
};

}  // namespace engine
