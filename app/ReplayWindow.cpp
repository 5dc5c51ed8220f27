/*
 * Starts the running program's own executable again as a detached process that plays a replay. A
 * double fork separates the two, so the caller waits only for the short-lived middle process.
 */
#include "app/ReplayWindow.h"

#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace app {

bool OpenReplayWindow(const std::filesystem::path& replay, const std::filesystem::path& dataDir) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    spdlog::warn("replays: cannot find this program to play {}: {}", replay.string(), ec.message());
    return false;
  }
  std::vector<std::string> args = {self.string(), "--replay", replay.string(), "--data-dir",
                                   dataDir.string()};
  // execv takes a null-terminated array of mutable pointers; these point into args, which must not
  // change once they are taken.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Started twice removed, so the playback is nobody's child here and never waits to be reaped.
  const pid_t child = fork();
  if (child < 0) {
    spdlog::warn("replays: cannot start the playback of {}", replay.string());
    return false;
  }
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      execv(argv[0], argv.data());
      // Reached only when execv fails; _exit skips the exit handlers and stream flushing inherited
      // from the game.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  spdlog::info("replays: playing {} in a window of its own", replay.string());
  return true;
}

}  // namespace app
