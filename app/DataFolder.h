#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace app {

// Where the game keeps its profile, logs and service files: $XDG_DATA_HOME/deepfin when that is
// an absolute path, else $HOME/.local/share/deepfin (HOME from the password database when
// unset). Empty when no home folder can be found at all.
std::filesystem::path DefaultDataFolder();

// Creates `dir` with its parents if needed (nothing else) and checks that it is a folder. The
// game's start: it plays on, unsaved, in a folder it cannot write. On failure fills `error`
// ("cannot create data folder /x/y: Permission denied") and returns false.
bool MakeDataFolder(const std::filesystem::path& dir, std::string& error);

// MakeDataFolder, then checks that a file can be created in it. Writes nothing outside `dir`
// and leaves no probe behind. On failure fills `error` with a one-line
// message ("cannot create data folder /x/y: Permission denied") and returns false.
bool PrepareDataFolder(const std::filesystem::path& dir, std::string& error);

// For commands that only read: true when `dir` is a folder, or names nothing yet (then there is
// nothing to read). Otherwise false with `error`. Creates and writes nothing.
bool CheckDataFolderForReading(const std::filesystem::path& dir, std::string& error);

// Holds the data folder for one process at a time: an exclusive flock on the folder itself,
// which the kernel releases when the process ends however it ends. The lock is on the folder's
// inode, not on a file in it, so nothing in the folder can be deleted or replaced to let a
// second game in, and it holds on a read-only folder too. Creates nothing.
class DataFolderLock {
 public:
  // The lock, or nullptr with `error` set ("another deepfin is using the data folder ...").
  // `dir` must exist.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& dir,
                                                 std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// The profile store's file inside the data folder.
std::filesystem::path ProfileFile(const std::filesystem::path& dir);

}  // namespace app
