// The desktop's video network: it starts with its adapters, loads in its time of real time, and
// a video covers the screen for its seconds of real time, even with the game stopped, taking
// the app's focus meanwhile; the earned reward comes before the close, and a video that cannot
// be shown says so through its failed event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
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

class DesktopVideo : public ::testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) e.Step(0.02f);
  }
  // Loads one video and runs the frames the load takes.
  std::shared_ptr<engine::RewardedAd> Loaded() {
    std::shared_ptr<engine::RewardedAd> ad;
    video.Load(e, "unit", [&](std::shared_ptr<engine::RewardedAd> a, std::optional<std::string>) {
      ad = std::move(a);
    });
    Steps(30);
    return ad;
  }

  engine::Engine e;
  engine::DesktopRewardedVideo video;
};

TEST_F(DesktopVideo, StartsWithItsAdaptersAndLoadsInAMomentOfRealTime) {
  std::optional<std::vector<engine::AdapterState>> adapters;
  video.Initialize(e, [&](std::optional<std::vector<engine::AdapterState>> a) { adapters = a; });
  EXPECT_FALSE(adapters) << "the answer comes later, on the main thread";
  Steps(1);
  ASSERT_TRUE(adapters);
  ASSERT_EQ(adapters->size(), 1u);
  EXPECT_TRUE((*adapters)[0].ready);

  video.loadSeconds = 0.5f;
  e.time().timeScale = 0;  // loads go on while the game is stopped
  std::shared_ptr<engine::RewardedAd> ad;
  int answers = 0;
  video.Load(e, "unit", [&](std::shared_ptr<engine::RewardedAd> a, std::optional<std::string> err) {
    ++answers;
    ad = a;
    EXPECT_FALSE(err);
  });
  Steps(23);  // 0.46 s
  EXPECT_EQ(answers, 0);
  Steps(3);
  ASSERT_EQ(answers, 1);
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(ad->CanShowAd());
  EXPECT_NE(ad->ResponseInfo().find("unit"), std::string::npos);

  video.loadError = "no fill";
  std::optional<std::string> error;
  video.Load(e, "unit", [&](std::shared_ptr<engine::RewardedAd> a, std::optional<std::string> err) {
    EXPECT_EQ(a, nullptr);
    error = err;
  });
  Steps(30);
  EXPECT_EQ(error, "no fill");
}

TEST_F(DesktopVideo, AVideoCoversTheScreenInRealTimeAndEarnsBeforeItCloses) {
  auto* probe = e.CreateObject("probe")->AddComponent<FocusProbe>();
  video.SetRaiseEventsOnMainThread(true);
  std::shared_ptr<engine::RewardedAd> ad = Loaded();
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> heard;
  ad->fullScreenContentFailed.Add([&](const std::string& error) { heard.push_back(error); });
  // The holder lets go of the video as it closes, as the game's service does.
  ad->fullScreenContentClosed.Add([&] {
    heard.push_back("closed");
    ad.reset();
  });
  e.time().timeScale = 0;  // videos play over stopped games
  ad->Show([&] { heard.push_back("earned"); });
  EXPECT_FALSE(ad->CanShowAd()) << "once on screen it cannot be shown again";

  e.Step(0.02f);
  EXPECT_NE(e.ui().Hit({800, 450}), nullptr) << "the video takes every pointer";
  EXPECT_FALSE(e.hasFocus());
  e.SetFocus(true);  // the window coming back to the front does not end the video
  EXPECT_FALSE(e.hasFocus());
  Steps(140);  // 2.82 s
  EXPECT_TRUE(heard.empty());
  Steps(10);
  EXPECT_EQ(heard, (std::vector<std::string>{"earned", "closed"}));
  EXPECT_EQ(ad, nullptr);
  EXPECT_TRUE(e.hasFocus());
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
  e.Step(0.02f);
  EXPECT_EQ(e.ui().Hit({800, 450}), nullptr) << "gone once it ends";
}

TEST_F(DesktopVideo, AVideoThatCannotBeShownSaysSo) {
  struct Case {
    const char* name;
    bool showTwice;         // the same video a second time
    bool anotherPlaying;    // another video is on screen
    const char* showError;  // the network refuses
  };
  const Case cases[] = {
      {"shown twice", true, false, ""},
      {"another playing", false, true, ""},
      {"refused", false, false, "the player is busy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    video.showError = c.showError;
    std::shared_ptr<engine::RewardedAd> ad = Loaded();
    std::shared_ptr<engine::RewardedAd> other = Loaded();
    ASSERT_TRUE(ad && other);
    if (c.anotherPlaying) other->Show({});
    if (c.showTwice) {
      ad->Show({});
      Steps(160);
    }
    std::vector<std::string> failures;
    bool earned = false;
    ad->fullScreenContentFailed.Add([&](const std::string& error) { failures.push_back(error); });
    ad->Show([&] { earned = true; });
    Steps(1);
    EXPECT_EQ(failures.size(), 1u);
    if (*c.showError) {
      EXPECT_EQ(failures[0], c.showError);
    }
    Steps(160);
    EXPECT_FALSE(earned);
    EXPECT_TRUE(e.hasFocus());
  }
}

}  // namespace
