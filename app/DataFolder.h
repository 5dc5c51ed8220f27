#pragma once

#include <filesystem>
#include <string>

namespace app {

// Where the game keeps its profile, logs and service files: $XDG_DATA_HOME/deepfin when that is
// an absolute path, else $HOME/.local/share/deepfin (HOME from the password database when
// unset). Empty when no home folder can be found at all.
std::filesystem::path DefaultDataFolder();

// Creates `dir` with its parents if needed and checks that a file can be created in it. Writes
// nothing outside `dir` and leaves no probe behind. On failure fills `error` with a one-line
// message ("cannot create data folder /x/y: Permission denied") and returns false.
bool PrepareDataFolder(const std::filesystem::path& dir, std::string& error);

// The profile store's file inside the data folder.
std::filesystem::path ProfileFile(const std::filesystem::path& dir);

}  // namespace app
