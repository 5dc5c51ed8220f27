#pragma once
// The game's log: console plus a file in the data folder. Messages are plain strings;
// errors and warnings carry their level.

#include <filesystem>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine::Log {

// Sends the log to the console and to `folder`/deepfin.log (the file is optional: an empty
// folder or an unwritable one keeps the console only, with a warning).
void Init(const std::filesystem::path& folder, bool quiet = false);
// Keeps the last lines in memory as well, for tests that check what was written.
void CaptureForTests();
std::vector<std::string> CapturedLines();
void ClearCaptured();

}  // namespace engine::Log
