// A short seeded bot match in each mode, hashed and compared with a stored value. Any change
// that alters the simulation (the order of random draws, a physics step, a timer, the frame
// loop) changes a digest; a change meant to keep the game as it was must leave every one as
// stored. The state hashed is only what the game plays out: every fish's position, level and
// state, the pickups on the field, the player's counters and the match clock. It is taken at
// the end and once every second of play before it, so a difference that dies out again (a Tap
// move ends on its target whatever the path) is still seen. Each state is built from sorted
// records, so objects created in another order (but in the same places) give the same value.
//
// When a change of the simulation is intended, run this test and store the values it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"
#include "support/StateDigest.h"

namespace deepfin {
namespace {

using testing::Fnv;
using testing::Hex;
using testing::StateDigest;

struct DigestCase {
  Modes mode;
  int seconds;  // of play, from the first frame of the mode's scene
  std::uint64_t stored;
};
void PrintTo(const DigestCase& c, std::ostream* os) {
  *os << ModeName(c.mode);
}

// Seed 12345 (the fixture's), frames of 0.02 s. Tap is hashed while its grid is still in
// play; the endless arenas run past their first raise of the difficulty (at 45 s), which is
// where they part from the timed ones.
constexpr DigestCase kDigests[] = {
    {Modes::Tap, 12, 0x1a9b594415d32672ull},
    {Modes::IO, 20, 0xf71b76c19630e0c4ull},
    {Modes::Sword, 20, 0xd141322389139f88ull},
    {Modes::UnlimitedIO, 60, 0x0e92754543ba875full},
    {Modes::UnlimitedSword, 60, 0x3af3205949c56c68ull},
};

class SimulationDigest : public testing::EngineFixture {
 protected:
  // Starts the game as the app does with the bot on `mode`, runs until its scene is open,
  // then plays whole `seconds` and returns the digest of the states after each of them.
  std::uint64_t PlayMatch(Modes mode, int seconds) {
    LaunchSettings s;
    s.mode = mode;
    s.bot = true;
    EXPECT_EQ(StartGame(*e, s), "");
    EXPECT_TRUE(FramesUntilScene(SceneOfMode(mode), 200)) << e->activeSceneName();
    Fnv h;
    for (int i = 0; i < seconds; ++i) {
      Seconds(1);
      h.Add(StateDigest(*e));
    }
    return h.value();
  }
};

class EveryModeDigest : public SimulationDigest,
                        public ::testing::WithParamInterface<DigestCase> {};

TEST_P(EveryModeDigest, MatchesTheStoredValue) {
  const DigestCase c = GetParam();
  const std::uint64_t digest = PlayMatch(c.mode, c.seconds);
  ASSERT_NE(GameManager::playerStats.get(), nullptr) << ModeName(c.mode) << ": no player";
  EXPECT_EQ(digest, c.stored) << ModeName(c.mode) << ": the simulation digest is " << Hex(digest)
                              << ", the stored value " << Hex(c.stored)
                              << " (a change that alters the simulation; store the new value "
                                 "only if that is meant)";
}

// Frames that nothing draws skip the presentation (labels, particles, the visibility pass and
// the animators it switches): none of it may feed the game, so the match plays the same.
TEST_P(EveryModeDigest, IsTheSameWhenNoFrameIsDrawn) {
  const DigestCase c = GetParam();
  e.reset();
  engine::Engine::Options o;
  o.seed = 12345;
  o.store = engine::ProfileStore::InMemory();
  o.presentEveryFrame = false;
  e = std::make_unique<engine::Engine>(std::move(o));
  ASSERT_FALSE(e->frameDrawn());
  const std::uint64_t digest = PlayMatch(c.mode, c.seconds);
  EXPECT_EQ(digest, c.stored) << ModeName(c.mode) << ": undrawn frames give " << Hex(digest);
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryModeDigest, ::testing::ValuesIn(kDigests),
                         [](const auto& c) { return std::string(ModeName(c.param.mode)); });

// The digest follows the match: another seed plays another match and gives another value, so
// a digest that missed the state would not go unseen.
TEST_F(SimulationDigest, AnotherSeedGivesAnotherDigest) {
  const std::uint64_t first = PlayMatch(Modes::IO, 5);
  e.reset();
  engine::Engine::Options o;
  o.seed = 54321;
  o.store = engine::ProfileStore::InMemory();
  e = std::make_unique<engine::Engine>(std::move(o));
  EXPECT_NE(PlayMatch(Modes::IO, 5), first);
}

}  // namespace
}  // namespace deepfin
