// The heap in a steady headless frame of a real match: fish swim, eat the field and fight, the
// HUD, camera, leaderboard, input and visibility pass do their work, and none of it allocates.
// Frames in which an object is made or comes into play (a fish born or placed again, an item
// back in the field), and the frames after them, where new behaviours get their Start, are
// left out: building an object allocates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/AllocationCount.h"
#include "engine/core/Engine.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class SteadyFrame : public testing::EngineFixture, public ::testing::WithParamInterface<Modes> {
 protected:
  // Every object that is active in the hierarchy.
  static void ActiveObjects(const engine::GameObject& o, std::unordered_set<const void*>& out) {
    if (o.destroyed() || !o.activeSelf()) return;
    out.insert(&o);
    for (const auto& child : o.children()) ActiveObjects(*child, out);
  }
  std::unordered_set<const void*> ActiveObjects() const {
    std::unordered_set<const void*> out;
    for (const auto& root : e->roots()) ActiveObjects(*root, out);
    return out;
  }
};

TEST_P(SteadyFrame, MakesNoHeapAllocation) {
  LaunchSettings s;
  s.mode = GetParam();
  s.bot = true;
  ASSERT_EQ(StartGame(*e, s), "");
  for (int i = 0; i < 300 && e->activeSceneName() != SceneOfMode(GetParam()); ++i) Frames(1);
  ASSERT_EQ(e->activeSceneName(), SceneOfMode(GetParam()));
  // Every enemy in, the field being eaten, and the lists that grow with the play (contacts,
  // animated sprites in view, eaten items) grown to this match.
  Seconds(10);

  constexpr int kFrames = 300;
  int steady = 0;
  bool cameBefore = true;
  std::vector<std::string> allocating;
  std::unordered_set<const void*> before = ActiveObjects();
  for (int i = 0; i < kFrames; ++i) {
    const std::uint64_t count = engine::AllocationCount();
    e->Step(kFrame);
    const std::uint64_t made = engine::AllocationCount() - count;
    std::unordered_set<const void*> after = ActiveObjects();
    bool cameIntoPlay = false;
    for (const void* o : after) cameIntoPlay = cameIntoPlay || !before.contains(o);
    before = std::move(after);
    const bool skip = cameIntoPlay || cameBefore;
    cameBefore = cameIntoPlay;
    if (skip) continue;
    ++steady;
    if (made != 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(made));
  }
  // Most frames are steady: the test looks at the frames it means to.
  EXPECT_GT(steady, kFrames / 2);
  EXPECT_EQ(MatchResult(*e), "running");
  if (engine::AllocationCountSeesMalloc())
    GTEST_SKIP() << "the sanitizer's count takes in the libraries' own mallocs (Box2D growing "
                    "its pools for more contacts than ever before), which operator new does not "
                    "see; the count is pinned by the other builds";
  EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
}

INSTANTIATE_TEST_SUITE_P(Modes, SteadyFrame,
                         ::testing::Values(Modes::IO, Modes::UnlimitedIO, Modes::Sword),
                         [](const ::testing::TestParamInfo<Modes>& param) {
                           return std::string(ModeName(param.param));
                         });

}  // namespace
}  // namespace deepfin
