// The profile store reading a profile that comes with a write-ahead log: any bytes as
// profile.sqlite and any as profile.sqlite-wal beside it open as a profile, are reported
// damaged, or are refused, without a crash or undefined behaviour; the read-only open changes
// neither file. The input is 4 bytes (little-endian) giving the database's length, then the
// database, then the log.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/store/ProfileStore.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "deepfin-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    spdlog::set_level(spdlog::level::off);
    return fs::path(pattern);
  }();
  return dir;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t length = 0;
  std::memcpy(&length, data, 4);
  const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::size_t split = length < rest.size() ? length : rest.size();
  const std::string database = rest.substr(0, split), log = rest.substr(split);

  const fs::path dir = Folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "profile.sqlite";
  const fs::path wal = dir / "profile.sqlite-wal";
  Put(file, database);
  Put(wal, log);

  std::string error;
  bool damaged = false;
  if (auto store = engine::ProfileStore::OpenReadOnly(file, error, damaged)) store->Entries();
  if (Bytes(file) != database) std::abort();               // reading changed the profile
  if (fs::exists(wal) && Bytes(wal) != log) std::abort();  // or its log

  if (auto store = engine::ProfileStore::Open(file)) {
    store->Entries();
    store->SetInt("coins", 1);
    store->SetString("Name", "fuzz");
    store->Flush();
  }
  return 0;
}
