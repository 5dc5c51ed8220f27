// The profile store reading a damaged file: any bytes at the profile's path open as a profile,
// are reported damaged, or are refused, without a crash or undefined behaviour; the read-only
// open never changes the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/store/ProfileStore.h"
#include "fuzz/FuzzFiles.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = fuzzfiles::Folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "profile.sqlite";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));

  std::string error;
  bool damaged = false;
  if (auto store = engine::ProfileStore::OpenReadOnly(file, error, damaged)) store->Entries();
  if (fuzzfiles::Bytes(file) != bytes) std::abort();  // reading changed the file

  if (auto store = engine::ProfileStore::Open(file)) {
    store->Entries();
    store->SetInt("coins", 1);
    store->SetString("Name", "fuzz");
    store->Flush();
  }
  return 0;
}
