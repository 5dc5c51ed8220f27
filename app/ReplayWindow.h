#pragma once
// Plays a kept replay in a window of its own: this program started again with --replay, beside
// the running game (a playback takes no lock and touches no profile).

#include <filesystem>

namespace app {

// Starts the playback and returns at once; false, logged, when it cannot be started.
bool OpenReplayWindow(const std::filesystem::path& replay, const std::filesystem::path& dataDir);

}  // namespace app
