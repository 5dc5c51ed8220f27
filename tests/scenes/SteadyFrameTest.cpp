// The heap in a steady headless frame of a real match: fish swim, eat the field and fight, the
// HUD, camera, leaderboard, input and visibility pass do their work, and none of it allocates.
// Frames in which an object is made or comes into play (a fish born or placed again, an item
// back in the field), and the frames after them, where new behaviours get their Start, are
// left out: building an object allocates.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "arena/PlayerStat.h"
#include "engine/core/AllocationCount.h"
#include "engine/core/Engine.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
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
  ASSERT_TRUE(FramesUntilScene(SceneOfMode(GetParam()))) << e->activeSceneName();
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

// Deaths and returns in the frames of a seeded match: fish eaten and placed again, the bodies
// they leave shown and faded, items eaten and laid again. Frames with such events count: only
// those in which an object is active for the first time in the match (and the frame after) are
// left out, as above, and no object may be built meanwhile: a death shows a kept body. The
// frames must see enough deaths and returns to mean something. The arena modes without meat:
// the sword modes still build the meat of every death.
class SteadyFrameWithDeaths : public SteadyFrame {
 protected:
  // Every object, active or not.
  static void AllObjects(const engine::GameObject& o, std::unordered_set<const void*>& out) {
    if (o.destroyed()) return;
    out.insert(&o);
    for (const auto& child : o.children()) AllObjects(*child, out);
  }
};

TEST_P(SteadyFrameWithDeaths, MakeNoHeapAllocation) {
  LaunchSettings s;
  s.mode = GetParam();
  s.bot = true;
  ASSERT_EQ(StartGame(*e, s), "");
  ASSERT_TRUE(FramesUntilScene(SceneOfMode(GetParam()))) << e->activeSceneName();
  std::unordered_set<const void*> everActive;
  for (int i = 0; i < static_cast<int>(10 / kFrame); ++i) {
    e->Step(kFrame);
    everActive.merge(ActiveObjects());
  }

  std::unordered_set<const void*> existing;
  for (const auto& root : e->roots()) AllObjects(*root, existing);

  constexpr int kFrames = 600;
  int deaths = 0, returns = 0, counted = 0, built = 0;
  bool firstBefore = true;
  std::vector<std::string> allocating;
  std::unordered_set<const void*> before = ActiveObjects();
  for (int i = 0; i < kFrames; ++i) {
    const std::uint64_t count = engine::AllocationCount();
    e->Step(kFrame);
    const std::uint64_t made = engine::AllocationCount() - count;
    std::unordered_set<const void*> after = ActiveObjects();
    bool first = false;
    for (const void* o : after) {
      if (before.contains(o)) continue;
      ++returns;
      built += !existing.contains(o);
      first = everActive.insert(o).second || first;
    }
    for (const void* o : before) deaths += !after.contains(o);
    before = std::move(after);
    const bool skip = first || firstBefore;
    firstBefore = first;
    if (skip) continue;
    ++counted;
    if (made != 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(made));
  }
  EXPECT_GT(counted, kFrames / 2);
  EXPECT_GT(deaths, 20);
  EXPECT_GT(returns, 20);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(MatchResult(*e), "running");
  if (engine::AllocationCountSeesMalloc())
    GTEST_SKIP() << "the count is pinned by the other builds";
  EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
}

// A bot match counted as the game's own frame meter counts it: every frame, the first times
// of anything included.
class SteadyMatch : public testing::EngineFixture {
 protected:
  void StartBotMatch(Modes mode, int crowd = 0) {
    LaunchSettings s;
    s.mode = mode;
    s.bot = true;
    s.crowd = crowd;
    ASSERT_EQ(StartGame(*e, s), "");
    ASSERT_TRUE(FramesUntilScene(SceneOfMode(mode))) << e->activeSceneName();
  }
  // The frames of the next `frames` that allocate, and how much; `before(i)` runs ahead of
  // frame i, counted with it.
  std::vector<std::string> AllocatingFrames(int frames,
                                            const std::function<void(int)>& before = {}) {
    std::vector<std::string> allocating;
    for (int i = 0; i < frames; ++i) {
      const std::uint64_t count = engine::AllocationCount();
      if (before) before(i);
      e->Step(kFrame);
      const std::uint64_t made = engine::AllocationCount() - count;
      if (made != 0)
        allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(made));
    }
    return allocating;
  }
};

// A stress arena, once the crowd is in: the first times (a fish's turbo trail switched on, a
// magnet's first pull of the match, a fish's first bite and death) come in every frame.
class SteadyCrowd : public SteadyMatch {};

TEST_F(SteadyCrowd, AllocatesInNoFrameOnceTheCrowdIsIn) {
  StartBotMatch(Modes::UnlimitedIO, 200);
  Seconds(5);
  const std::vector<std::string> allocating = AllocatingFrames(600);
  EXPECT_EQ(MatchResult(*e), "running");
  if (engine::AllocationCountSeesMalloc())
    GTEST_SKIP() << "the count is pinned by the other builds";
  EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
}

// The player's death in the middle of a match: the game-over panel shows for the first time,
// the bot answers it and plays on. Nothing is built for it, so nothing allocates.
class SteadyDeath : public SteadyMatch {};

TEST_F(SteadyDeath, ThePlayersFirstDeathAndItsPanelAllocateNothing) {
  StartBotMatch(Modes::UnlimitedIO);
  Seconds(10);
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  UiManager* ui = UiManager::instance.get();
  ASSERT_NE(ui, nullptr);
  const int revivesBefore = ui->revives;

  const std::vector<std::string> allocating = AllocatingFrames(300, [&](int i) {
    if (i == 0) player->Death();
  });
  EXPECT_GT(ui->revives, revivesBefore) << "the panel was answered and play went on";
  EXPECT_EQ(MatchResult(*e), "running");
  if (engine::AllocationCountSeesMalloc())
    GTEST_SKIP() << "the count is pinned by the other builds";
  EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
}

INSTANTIATE_TEST_SUITE_P(Modes, SteadyFrame,
                         ::testing::Values(Modes::IO, Modes::UnlimitedIO, Modes::Sword),
                         [](const ::testing::TestParamInfo<Modes>& param) {
                           return std::string(ModeName(param.param));
                         });

INSTANTIATE_TEST_SUITE_P(Modes, SteadyFrameWithDeaths,
                         ::testing::Values(Modes::IO, Modes::UnlimitedIO),
                         [](const ::testing::TestParamInfo<Modes>& param) {
                           return std::string(ModeName(param.param));
                         });

}  // namespace
}  // namespace deepfin
