#pragma once
// The game's log: console plus a file in the data folder. Messages are plain strings;
// errors and warnings carry their level.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine::Log {

// How large the log file grows before it is rotated (deepfin.log becomes deepfin.1.log, and so
// on), and how many rotated files are kept beside it; the oldest is removed.
struct FileLimits {
  std::size_t bytes = 2 * 1024 * 1024;
  std::size_t rotated = 3;
};

// Sends the log to the console and to `folder`/deepfin.log (the file is optional: an empty
// folder, an unwritable one, or anything but a regular file under that name (a link is not
// followed) keeps the console only, with a warning).
void Init(const std::filesystem::path& folder, bool quiet = false, FileLimits limits = {});
// Keeps the last lines in memory as well, for tests that check what was written.
void CaptureForTests();
std::vector<std::string> CapturedLines();
void ClearCaptured();

}  // namespace engine::Log
