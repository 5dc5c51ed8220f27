// Long runs of the endless modes under the bot: an hour of game time each, match after match,
// with no crash and no growth in live objects (the sanitizer build also checks for leaks).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "match/UiManager.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

std::size_t CountObjects(const engine::GameObject& o) {
  std::size_t n = 1;
  for (auto& c : o.children()) n += CountObjects(*c);
  return n;
}

std::size_t LiveObjects(engine::Engine& e) {
  std::size_t n = 0;
  for (auto& r : e.roots()) n += CountObjects(*r);
  return n;
}

// A video the bot happens to start plays to its end as in the game's own runs (a scripted one
// would hold the focus, and the game's clock, for good).
class Soak : public testing::EngineFixture, public ::testing::WithParamInterface<Modes> {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override {
    o.platform.video = std::make_shared<engine::DesktopRewardedVideo>();
  }
};

TEST_P(Soak, AnHourOfEndlessPlayKeepsItsObjectCount) {
  LaunchSettings s;
  s.mode = GetParam();
  s.bot = true;
  ASSERT_EQ(StartGame(*e, s), "");
  constexpr float kStep = 0.1f;   // seconds per frame: coarse; the physics step stays 0.02 s
  constexpr double kHour = 3600;  // seconds of game time
  std::size_t firstCount = 0, mostObjects = 0;
  int matches = 0;
  double played = 0;
  while (played < kHour) {
    const double before = e->time().time;
    e->Step(kStep);
    played += e->time().time - before;
    if (MatchOver(*e)) {
      // Play again, as a player pressing the replay button.
      ++matches;
      if (UiManager* ui = UiManager::instance.get()) ui->Restart();
      e->time().timeScale = 1;
      e->Step(kStep);
      const std::size_t n = LiveObjects(*e);
      if (firstCount == 0) firstCount = n;
      mostObjects = std::max(mostObjects, n);
    }
    // A frozen clock would never end the loop.
    ASSERT_LT(e->time().frameCount, 10'000'000);
    // Levels grow by a share of themselves in endless play: they stay finite, and no label
    // shows a whole number that stopped at the int range.
    if (e->time().frameCount % 600 == 0) {
      for (Stats* fish : e->FindObjectsOfType<Stats>()) {
        ASSERT_TRUE(std::isfinite(fish->Level())) << fish->gameObject().name();
        if (engine::Text* label = fish->levelTxt.get()) {
          ASSERT_EQ(label->text.find("2147483647"), std::string::npos);
        }
      }
    }
  }
  if (firstCount == 0) firstCount = mostObjects = LiveObjects(*e);
  // Every match builds the same scene: the count after a restart must not creep up.
  EXPECT_LE(mostObjects, firstCount + firstCount / 20) << matches << " matches";
  SUCCEED() << matches << " matches, " << mostObjects << " objects at most";
}

INSTANTIATE_TEST_SUITE_P(EndlessModes, Soak,
                         ::testing::Values(Modes::UnlimitedIO, Modes::UnlimitedSword),
                         [](const auto& mode) { return std::string(ModeName(mode.param)); });

}  // namespace
}  // namespace deepfin
