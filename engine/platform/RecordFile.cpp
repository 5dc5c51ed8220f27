/*
 * Writes the text to a sibling named with ".new" appended and renames it over the target, so the
 * target's directory must already exist.
 */
#include "engine/platform/RecordFile.h"

#include <fstream>
#include <system_error>

namespace engine {

bool WriteRecordFile(const std::filesystem::path& file, std::string_view text, std::string& error) {
  std::error_code ec;
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // One test after the flush covers a failed open, write or flush.
    if (!out) {
      error = "cannot write " + temporary.string();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is built first because the remove below overwrites ec.
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine
