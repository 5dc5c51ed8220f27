// The rating prompt's record read from any bytes: a record with a rating of 0 to 5, never a
// crash or undefined behaviour; it is written back and reads the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/platform/ReviewRecord.h"
#include "fuzz/FuzzFiles.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = fuzzfiles::Folder();
  const fs::path file = dir / "review.json";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const engine::ReviewRecord record = engine::ReadReviewRecord(file);
  if (record.rating < 0 || record.rating > 5) std::abort();
  std::string error;
  if (!engine::WriteReviewRecord(file, record, error)) std::abort();
  const engine::ReviewRecord again = engine::ReadReviewRecord(file);
  if (again.shown != record.shown || again.rating != record.rating) std::abort();
  return 0;
}
