/*
 * Answers memory queries in bytes, either by scanning a meminfo text for one field or from values
 * set by tests. The file is opened anew for each lookup, so nothing is cached, and a missing or
 * malformed field throws instead of yielding a zero.
 */
#include "engine/platform/MemoryInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
namespace {

constexpr std::int64_t kMegabyte = 1 << 20;

// The value of `field` in a /proc/meminfo text ("MemTotal:   24678060 kB"), in bytes.
std::int64_t MeminfoField(const std::filesystem::path& file, std::string_view field) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::string line;
  while (std::getline(in, line)) {
    std::string_view rest(line);
    // The colon must follow directly, so a longer name that merely starts with the field is passed
    // over; the size test keeps that index in range.
    if (!rest.starts_with(field) || rest.size() <= field.size() || rest[field.size()] != ':')
      continue;
    rest.remove_prefix(field.size() + 1);
    // With nothing but spaces left the search returns npos, which min cuts to the length
    // remove_prefix allows.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::int64_t kilobytes = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
    // The bound keeps the multiplication by 1024 from overflowing. "24678060 kB" gives 25270333440
    // bytes; any other unit or trailing text throws.
    if (ec != std::errc() || kilobytes < 0 || kilobytes > INT64_MAX / 1024 ||
        std::string_view(end, static_cast<std::size_t>(rest.data() + rest.size() - end)) != " kB")
      throw std::runtime_error("unreadable " + std::string(field) + " in " + file.string());
    return kilobytes * 1024;
  }
  throw std::runtime_error("no " + std::string(field) + " in " + file.string());
}

std::int64_t FromMegabytes(double mb) {
  return static_cast<std::int64_t>(mb * static_cast<double>(kMegabyte));
}

}  // namespace

std::int64_t ProcMemoryInfo::TotalBytes() const {
  if (believedTotalMb) return *believedTotalMb * kMegabyte;
  return MeminfoField(file, "MemTotal");
}

std::int64_t ProcMemoryInfo::AvailableBytes() const {
  const std::int64_t available = MeminfoField(file, "MemAvailable");
  // The file is read even when a total is assumed: with 2048 set, 6000 MB available is reported as
  // 2048 MB, and 500 MB stays 500.
  return believedTotalMb ? std::min(available, *believedTotalMb * kMegabyte) : available;
}

std::int64_t FakeMemoryInfo::TotalBytes() const {
  if (fails) throw std::runtime_error("the memory query failed");
  return FromMegabytes(totalMb);
}

std::int64_t FakeMemoryInfo::AvailableBytes() const {
  if (fails) throw std::runtime_error("the memory query failed");
  return FromMegabytes(availableMb);
}

}  // namespace engine
