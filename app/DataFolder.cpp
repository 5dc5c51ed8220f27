/*
 * Finds the data folder, checks it at one of three levels of strictness and holds it for a single
 * process. MakeDataFolder creates it, PrepareDataFolder also proves that it can be written, and
 * CheckDataFolderForReading accepts a folder that does not exist yet. DataFolderLock::Acquire
 * opens the folder without creating it, so the folder has to be made first. Failures come back as
 * a false or null result with the error text filled in.
 */
#include "app/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace app {

namespace {

// Treats a variable set to nothing like an unset one, so an empty HOME falls through to the
// password database.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  // Relative values are invalid for XDG variables and are ignored.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "deepfin";
  }
  std::filesystem::path home;
  if (const char* env = NonEmptyEnv("HOME")) {
    home = env;
  } else if (const passwd* entry = getpwuid(getuid());
             entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  }
  if (home.empty()) return {};
  return home / ".local" / "share" / "deepfin";
}

bool MakeDataFolder(const std::filesystem::path& dir, std::string& error) {
  if (dir.empty()) {
    error = "no data folder: HOME is not set (use --data-dir DIR)";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create data folder " + dir.string() + ": " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "data folder " + dir.string() + " is not a folder";
    return false;
  }
  return true;
}

bool PrepareDataFolder(const std::filesystem::path& dir, std::string& error) {
  if (!MakeDataFolder(dir, error)) return false;
  // Permission bits do not tell the whole story (read-only mounts, ACLs), so try it.
  const std::filesystem::path probe = dir / (".write-probe-" + std::to_string(getpid()));
  // O_EXCL refuses a file that already exists, so the probe never opens and then deletes
  // somebody's file; the process id in the name keeps two running processes from clashing.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot write in data folder " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool CheckDataFolderForReading(const std::filesystem::path& dir, std::string& error) {
  if (dir.empty()) {
    error = "no data folder: HOME is not set (use --data-dir DIR)";
    return false;
  }
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  // Not there yet; a path through a file (ENOTDIR) never will be.
  if (status.type() == std::filesystem::file_type::not_found &&
      (!ec || ec == std::errc::no_such_file_or_directory))
    return true;
  if (ec) {
    error = "cannot read data folder " + dir.string() + ": " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(status)) {
    error = "data folder " + dir.string() + " is not a folder";
    return false;
  }
  return true;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& dir,
                                                        std::string& error) {
  // A path that ends in a symbolic link to a folder locks that folder: every way to it meets the
  // same lock.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot lock data folder " + dir.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a held lock fail with EWOULDBLOCK at once instead of waiting for the other game
  // to quit.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno before the message is chosen.
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK
                ? "another deepfin is using the data folder " + dir.string() + " (quit it first)"
                : "cannot lock data folder " + dir.string() + ": " + std::strerror(why);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor drops the flock. O_CLOEXEC at the open keeps a program started by exec
// from inheriting it and holding the folder longer.
DataFolderLock::~DataFolderLock() {
  ::close(fd_);
}

std::filesystem::path ProfileFile(const std::filesystem::path& dir) {
  return dir / "profile.sqlite";
}

}  // namespace app
