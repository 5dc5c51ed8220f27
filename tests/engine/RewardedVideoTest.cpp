// The desktop's in-game video: it covers the screen for its seconds of real time, even with the
// game stopped, takes the app's focus meanwhile, and reports once that it was watched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/ui/Ui.h"

namespace {

class FocusProbe : public engine::Behaviour {
 public:
  std::vector<bool> seen;

 protected:
  void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

TEST(DesktopRewardedVideo, CoversTheScreenInRealTimeAndReportsOnce) {
  engine::Engine e;
  auto* probe = e.CreateObject("probe")->AddComponent<FocusProbe>();
  e.time().timeScale = 0;  // videos play over stopped games
  engine::DesktopRewardedVideo video;
  std::vector<bool> reports;
  ASSERT_TRUE(video.IsReady());
  video.Show(e, [&](bool watched) { reports.push_back(watched); });
  EXPECT_FALSE(video.IsReady()) << "one at a time";
  std::vector<bool> second;
  video.Show(e, [&](bool watched) { second.push_back(watched); });
  EXPECT_EQ(second, std::vector<bool>{false}) << "a second show while one plays is refused";

  e.Step(0.02f);
  EXPECT_NE(e.ui().Hit({800, 450}), nullptr) << "the video takes every pointer";
  EXPECT_FALSE(e.hasFocus());
  for (int i = 0; i < 140; ++i) e.Step(0.02f);  // 2.8 s
  EXPECT_TRUE(reports.empty());
  for (int i = 0; i < 15; ++i) e.Step(0.02f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_TRUE(e.hasFocus());
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
  e.Step(0.02f);
  EXPECT_EQ(e.ui().Hit({800, 450}), nullptr) << "gone once it ends";
  EXPECT_TRUE(video.IsReady());
}

}  // namespace
