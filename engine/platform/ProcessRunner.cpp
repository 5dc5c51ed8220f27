/*
 * Finds a program, forks and execs it, and collects its output under one deadline. The parent
 * first reads the pipe until it reports the end, then waits for the exit status, because a program
 * may close its output and still run. Both stages count against the same deadline. Once the fork
 * has succeeded, each way out of Run waits for the child, so that no zombie is left behind.
 */
#include "engine/platform/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

bool Executable(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// Reads errno, so it has to be called before anything else, such as a close, can overwrite it.
std::string Problem(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Reaps `pid`; its exit status, or -1 when it died of a signal.
int Reap(pid_t pid) {
  int status = 0;
  // A signal to this process can interrupt the wait, which is then simply repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for `pid` to end until `deadline`; false when it is still running then.
bool EndsBy(pid_t pid, std::chrono::steady_clock::time_point deadline, int& code) {
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    }
    // There is no status to fetch here, so the program counts as ended with -1 instead of being
    // polled until the deadline.
    if (done < 0 && errno != EINTR) {
      code = -1;
      return true;
    }
    // Tested after waitpid, so a program that has already ended keeps its status even when the
    // deadline has passed.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ::usleep(2000);
  }
}

}  // namespace

std::string FindProgram(std::string_view program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string_view::npos) {
    std::string path(program);
    return Executable(path) ? path : std::string();
  }
  const char* path = std::getenv("PATH");
  std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    // With PATH "/a:bin:/b" and the program "x", the loop tries "/a/x", skips "bin" and tries
    // "/b/x"; an entry without a colon after it is the last.
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;  // relative entries would depend on the cwd
    std::string candidate = std::string(dir) + "/" + std::string(program);
    if (Executable(candidate)) return candidate;
  }
  return {};
}

ProcessRunner::Result ForkExecRunner::Run(const std::vector<std::string>& argv,
                                          std::chrono::milliseconds timeout) {
  Result result;
  if (argv.empty()) {
    result.error = "no program given";
    return result;
  }
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) {
    result.error = "'" + argv[0] + "' was not found";
    return result;
  }
  // Everything the child needs is made before the fork: between fork and exec only
  // async-signal-safe calls are allowed (other threads may hold the allocator's locks).
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers refer to the strings in argv, which must stay unchanged until the exec; the
  // null after them marks the end of the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devNull < 0) {
    result.error = Problem("cannot open /dev/null");
    return result;
  }
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    result.error = Problem("cannot make a pipe");
    ::close(devNull);
    return result;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    result.error = Problem("cannot fork");
    ::close(devNull);
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  // In the child, dup2 puts the pipe on both stdout and stderr, and everything from descriptor 3
  // up is closed. execv returns only on failure, and _exit then leaves without running the
  // parent's exit handlers or flushing its copied buffers.
  if (pid == 0) {
    ::dup2(devNull, 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close_range(3, ~0U, 0);
    ::execv(program.c_str(), args.data());
    ::_exit(127);
  }
  ::close(devNull);
  ::close(out[1]);

  // The parent's own write end is closed by now; were it still open, the read below would never
  // see the end of the output.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[4096];
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so 0.6 ms left becomes 0 and already counts as timed out.
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = ready == 0;
      if (!timedOut) result.error = Problem("cannot wait for the program's output");
      break;
    }
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // every writer closed: the program ended (or closed its output)
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (timedOut || !result.error.empty()) {
    ::kill(pid, SIGKILL);
    Reap(pid);
    if (timedOut) result.error = "'" + argv[0] + "' did not end in time and was stopped";
    return result;
  }
  int code = -1;
  if (!EndsBy(pid, deadline, code)) {
    // It closed its output but goes on running.
    ::kill(pid, SIGKILL);
    Reap(pid);
    result.error = "'" + argv[0] + "' did not end in time and was stopped";
    return result;
  }
  result.ran = code >= 0;
  result.exitCode = code;
  if (code < 0) result.error = "'" + argv[0] + "' was ended by a signal";
  // The child exits with 127 when execv fails, having written nothing; a program that prints
  // something and then ends with 127 is not mistaken for that.
  if (code == 127 && result.output.empty()) result.error = "'" + argv[0] + "' could not be started";
  return result;
}

}  // namespace engine
