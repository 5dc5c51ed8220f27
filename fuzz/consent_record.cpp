// The consent record read from any bytes: an answer or a refusal, never a crash or undefined
// behaviour; an answer read is written back and reads the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/ConsentRecord.h"
#include "fuzz/FuzzFiles.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = fuzzfiles::Folder();
  const fs::path file = dir / "consent.json";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  const auto answer = engine::ReadConsentRecord(file, error);
  if (!answer) return 0;
  if (*answer == engine::ConsentAnswer::None) std::abort();  // the file is there
  if (!engine::WriteConsentRecord(file, *answer, error)) std::abort();
  const auto again = engine::ReadConsentRecord(file, error);
  if (!again || *again != *answer) std::abort();
  return 0;
}
