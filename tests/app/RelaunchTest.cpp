// The app started again in the same process, as a phone may do: the game starts with every
// static fresh, so a run plays exactly as it did before other runs came in between.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "support/TempFolder.h"

namespace app {
namespace {

// The report of one run on a fresh data folder, without the figures of the machine's pace.
nlohmann::json PlayRun(const std::string& scene, const std::string& mode) {
  deepfin::testing::TempFolder folder{"deepfin-relaunch"};
  const std::string report = (folder.path() / "report.json").string();
  auto parsed = ParseCommandLine(std::vector<std::string>{
      "--headless", "--offline", "--device-memory", "40", "--scene", scene, "--mode", mode, "--bot",
      "--seed", "4", "--seconds", "12", "--report", report, "--data-dir", folder.path().string()});
  std::ostringstream err;
  EXPECT_EQ(RunGame(std::get<Options>(parsed), err), 0) << err.str();
  std::ifstream in(report);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  for (const char* pace :
       {"wallSeconds", "frameMsMean", "frameMsP99", "allocationsPerFrame", "steadyFrames"})
    j.erase(pace);
  return j;
}

TEST(Relaunch, ARunPlaysTheSameAfterOtherRunsInTheSameProcess) {
  const nlohmann::json first = PlayRun("IOMode", "IO");
  ASSERT_FALSE(first.is_discarded());
  ASSERT_GT(first.value("kills", 0) + first.value("foodEaten", 0), 0) << first.dump(2);
  PlayRun("SwordMode", "UnlimitedSword");  // pools, the chosen mode, the match's managers
  PlayRun("TapMode", "Tap");
  EXPECT_EQ(PlayRun("IOMode", "IO"), first);
}

}  // namespace
}  // namespace app
