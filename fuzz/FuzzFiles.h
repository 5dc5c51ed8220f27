#pragma once
// Files for the fuzz targets that go through the disk: one scratch folder a run (under the
// temporary folder scripts/fuzz sets), with the game's log silenced, and whole-file reads and
// writes.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <spdlog/spdlog.h>

namespace fuzzfiles {

inline std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "deepfin-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    spdlog::set_level(spdlog::level::off);
    return std::filesystem::path(pattern);
  }();
  return dir;
}

inline std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Put(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzfiles
