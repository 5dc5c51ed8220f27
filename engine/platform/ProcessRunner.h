#pragma once
// Starts helper programs of the desktop (the user's service manager, the session bus tool) and
// waits for them. Arguments go to the program as a list, never through a shell, so no character
// in them has a meaning of its own.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProcessRunner {
 public:
  struct Result {
    bool ran = false;    // the program was started and ended by itself
    int exitCode = -1;   // its exit status when `ran`
    std::string output;  // what it wrote on stdout and stderr
    std::string error;   // why it could not be run or did not end, for the log
    bool ok() const { return ran && exitCode == 0; }
  };
  virtual ~ProcessRunner() = default;
  // Runs `argv` (argv[0] a path, or a name looked up on PATH) with stdin from /dev/null, and
  // waits at most `timeout` for it to end; a program still running then is killed.
  virtual Result Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) = 0;
};

// fork and exec; the child keeps no descriptor of ours but the output pipe. Safe to call from
// any thread.
class ForkExecRunner : public ProcessRunner {
 public:
  Result Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) override;
};

// The absolute path of an executable `program` on PATH, or `program` itself when it holds a
// slash and is executable; empty when there is none.
std::string FindProgram(std::string_view program);

// Records every command line and answers it with `answer`, or with `reply` when that is unset
// (tests).
class FakeProcessRunner : public ProcessRunner {
 public:
  std::vector<std::vector<std::string>> commands;
  Result reply{true, 0, "", ""};
  std::function<Result(const std::vector<std::string>&)> answer;
  Result Run(const std::vector<std::string>& argv, std::chrono::milliseconds) override {
    commands.push_back(argv);
    return answer ? answer(argv) : reply;
  }
};

}  // namespace engine
