// Helper programs run without a shell: every argument arrives as it was given, and a program
// that does not end in time is stopped.
#include "engine/platform/ProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

// The argument list goes from the test to the runner and comes back as printed text, so splitting,
// expanding or dropping an argument would change the output.
TEST(ProcessRunnerTest, ArgumentsReachTheProgramAsAListWithNoShellInBetween) {
  ForkExecRunner runner;
  const std::vector<std::string> tricky = {"two words", "$(touch /tmp/x)", "a;b|c", "'\"", "*", ""};
  // The printf program repeats its format for each remaining argument, so six arguments give six
  // bracketed lines. The brackets make the empty one visible as [].
  std::vector<std::string> argv = {"printf", "[%s]\\n"};
  argv.insert(argv.end(), tricky.begin(), tricky.end());
  const ProcessRunner::Result r = runner.Run(argv, 5s);
  ASSERT_TRUE(r.ok()) << r.error;
  std::string expected;
  for (const std::string& a : tricky) expected += "[" + a + "]\n";
  EXPECT_EQ(r.output, expected);
}

TEST(ProcessRunnerTest, ExitCodesMissingProgramsAndHangsAreReported) {
  ForkExecRunner runner;
  const ProcessRunner::Result failed = runner.Run({"false"}, 5s);
  EXPECT_TRUE(failed.ran);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_FALSE(failed.ok());

  // A program that cannot be started has ran false, unlike the one above, which ran and returned
  // 1.
  const ProcessRunner::Result missing = runner.Run({"deepfin-no-such-program"}, 5s);
  EXPECT_FALSE(missing.ran);
  EXPECT_NE(missing.error.find("was not found"), std::string::npos) << missing.error;

  const auto start = std::chrono::steady_clock::now();
  // The 5 s bound lies far above the 100 ms limit, to allow for a slow machine, yet far below the
  // 30 s sleep, so passing means the wait was cut short.
  const ProcessRunner::Result hung = runner.Run({"sleep", "30"}, 100ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(hung.ran);
  EXPECT_NE(hung.error.find("did not end in time"), std::string::npos) << hung.error;
}

TEST(ProcessRunnerTest, FindProgramLooksOnPathOnly) {
  EXPECT_EQ(FindProgram("sleep").front(), '/');
  EXPECT_EQ(FindProgram("/usr/bin/sleep"), "/usr/bin/sleep");
  EXPECT_EQ(FindProgram("deepfin-no-such-program"), "");
  EXPECT_EQ(FindProgram(""), "");
}

}  // namespace
}  // namespace engine
