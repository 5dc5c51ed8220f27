// Replays through the deepfin binary: a headless bot match and the playback of its kept replay
// report the same run apart from timing, the playback leaves the profile as it was, and a
// damaged or foreign replay is refused with a message and exit status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  // Stays -1 if the shell cannot be started, and is set to -1 again if it does not exit normally.
  int code = -1;
  std::string out;  // stdout and stderr together
};

// The dummy SDL drivers let the game run without a display or sound device. The arguments go to
// the shell unquoted, so paths passed in must hold no spaces or shell characters.
Result Deepfin(const std::string& args) {
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR= ";
  cmd += DEEPFIN_BINARY;
  cmd += " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  // Output is read to its end before pclose waits; the other way round, a child with more output
  // than the pipe holds could block or be cut off.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The report without the fields that measure the machine rather than the run.
nlohmann::json Untimed(const fs::path& file) {
  nlohmann::json j = nlohmann::json::parse(std::ifstream(file), nullptr, false);
  for (const char* timing :
       {"wallSeconds", "frameMsMean", "frameMsP99", "allocationsPerFrame", "steadyFrames"})
    j.erase(timing);
  return j;
}

// With the error_code overload, a data folder without `replays` gives an empty list instead of an
// exception. The order is unspecified, so callers check for a single entry before using it.
std::vector<fs::path> Replays(const fs::path& data) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& f : fs::directory_iterator(data / "replays", ec)) out.push_back(f.path());
  return out;
}

TEST(ReplayBinary, APlaybackReportsTheRecordedRunAndLeavesTheProfileAsItWas) {
  deepfin::testing::TempFolder root("deepfin-replay-bin");
  const fs::path data = root.path() / "data";
  const std::string d = " --data-dir " + data.string();
  Result live =
      Deepfin("--headless --scene IOMode --mode IO --bot --seed 7 --seconds 200 --report " +
              (root.path() / "a.json").string() + d);
  ASSERT_EQ(live.code, 0) << live.out;
  const std::vector<fs::path> kept = Replays(data);
  ASSERT_EQ(kept.size(), 1u);
  // Taken after the live run, which may itself change the profile; the comparison then covers the
  // playback alone.
  const std::string profileBefore = Deepfin("profile list" + d).out;

  // No scene, mode, seed or bot is given here, so a report equal to the live one has to get them
  // from the replay file.
  Result played = Deepfin("--headless --replay " + kept[0].string() + " --report " +
                          (root.path() / "b.json").string() + d);
  ASSERT_EQ(played.code, 0) << played.out;
  const nlohmann::json a = Untimed(root.path() / "a.json");
  // Makes sure the recorded match was played to its end within the 200 seconds, so that the
  // reports compared cover a finished match.
  EXPECT_EQ(a["result"], "won") << a.dump(2);
  EXPECT_EQ(Untimed(root.path() / "b.json"), a);
  EXPECT_EQ(Deepfin("profile list" + d).out, profileBefore);
  EXPECT_EQ(Replays(data).size(), 1u) << "a playback records nothing";
}

TEST(ReplayBinary, ADamagedOrMissingReplayIsRefusedWithStatus2) {
  deepfin::testing::TempFolder root("deepfin-replay-bad");
  const fs::path data = root.path() / "data";
  const std::string d = " --data-dir " + data.string();
  ASSERT_EQ(Deepfin("--headless --scene IOMode --mode IO --bot --seed 3 --seconds 3" + d).code, 0);
  const std::vector<fs::path> kept = Replays(data);
  ASSERT_EQ(kept.size(), 1u);
  const std::string bytes = deepfin::testing::ReadBytes(kept[0]);
  const fs::path cut = root.path() / "cut.dfr";
  // Keeps the first half of a genuine replay, so the file begins correctly and then breaks off.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

  Result r = Deepfin("--headless --replay " + cut.string() + d);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
  // A path with no file behind it gets the same status as a damaged replay but is looked up by a
  // different message.
  r = Deepfin("--headless --replay " + (root.path() / "none.dfr").string() + d);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("cannot play the replay"), std::string::npos) << r.out;
}

}  // namespace
