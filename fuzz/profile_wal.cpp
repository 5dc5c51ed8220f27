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
#include "fuzz/FuzzFiles.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t length = 0;
  std::memcpy(&length, data, 4);
  const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::size_t split = length < rest.size() ? length : rest.size();
  const std::string database = rest.substr(0, split), log = rest.substr(split);

  const fs::path dir = fuzzfiles::Folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "profile.sqlite";
  const fs::path wal = dir / "profile.sqlite-wal";
  fuzzfiles::Put(file, database);
  fuzzfiles::Put(wal, log);

  std::string error;
  bool damaged = false;
  if (auto store = engine::ProfileStore::OpenReadOnly(file, error, damaged)) store->Entries();
  if (fuzzfiles::Bytes(file) != database) std::abort();               // reading changed the profile
  if (fs::exists(wal) && fuzzfiles::Bytes(wal) != log) std::abort();  // or its log

  if (auto store = engine::ProfileStore::Open(file)) {
    store->Entries();
    store->SetInt("coins", 1);
    store->SetString("Name", "fuzz");
    store->Flush();
  }
  return 0;
}
