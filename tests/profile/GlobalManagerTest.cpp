/*
 * Checks what the profile manager does to a profile: the defaults of a first run, the session
 * count of later ones, and balance changes that are stored, kept within limits and announced to
 * listeners. One test runs two engines in turn on a real file, so it sees what reached the disk,
 * while the fixture tests work on a single engine's store. The last tests cover the arithmetic
 * that turns experience into levels, with a plain loop as the reference.
 */
#include "profile/GlobalManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "profile/Statics.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using testing::EngineFixture;

class GlobalManagerTest : public EngineFixture {};

// One app run on the profile file `file`: the profile manager is created, then the app ends.
void RunApp(const std::filesystem::path& file) {
  engine::Engine::Options o;
  o.store = engine::ProfileStore::Open(file);
  // A failed ASSERT leaves only this function, which has to return void for it; the calling test
  // goes on.
  ASSERT_NE(o.store, nullptr);
  engine::Engine e(std::move(o));
  RegisterProfileTemplates(e);
  ASSERT_NE(GlobalManager::Instance(), nullptr);
  // The end of a frame commits the profile, so one step runs before the engine goes.
  e.Step(0.02f);
}

TEST(GlobalManagerRuns, FirstRunWritesTheDefaultsAndASecondRunOnlyCountsTheSession) {
  std::string dir = (std::filesystem::temp_directory_path() / "deepfin-gm-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer; dir
  // then names the new directory.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const auto file = std::filesystem::path(dir) / "profile.sqlite";

  RunApp(file);
  {
    auto s = engine::ProfileStore::Open(file);
    EXPECT_EQ(s->GetInt("UserSession"), 1);
    EXPECT_EQ(s->GetInt("IOTut"), 1);
    EXPECT_EQ(s->GetInt("playerLevel"), 10);
    for (const char* k : {"Fish0", "Crown0", "Sword0"}) EXPECT_EQ(s->GetInt(k), 1) << k;
    for (const char* k : {"coins", "gems", "XP", "Fish", "Crown", "Sword"})
      EXPECT_FALSE(s->HasKey(k)) << k;
    // Between runs the player levels up, sells item 0 and skips the tutorial flag.
    s->SetInt("playerLevel", 14);
    s->SetInt("Fish0", 0);
    s->SetInt("IOTut", 0);
    ASSERT_TRUE(s->Flush());
  }
  RunApp(file);
  auto s = engine::ProfileStore::Open(file);
  EXPECT_EQ(s->GetInt("UserSession"), 2);
  // Back to 1 although 0 was stored, unlike Fish0 below: for an item a stored 0 counts as present
  // and is not replaced by the default.
  EXPECT_EQ(s->GetInt("IOTut"), 1);
  EXPECT_EQ(s->GetInt("playerLevel"), 14);
  EXPECT_EQ(s->GetInt("Fish0"), 0);
  EXPECT_EQ(s->GetInt("Crown0"), 1);
  s.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(GlobalManagerTest, InstanceIsCreatedOnceAndSurvivesSceneLoads) {
  e->RegisterScene("A", {});
  e->RegisterScene("B", {});
  e->LoadSceneNow("A");
  RegisterProfileTemplates(*e);
  GlobalManager* g = GlobalManager::Instance();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GlobalManager::Instance(), g);
  e->LoadSceneNow("B");
  EXPECT_EQ(GlobalManager::Instance(), g);
  // A second manager would have counted another session.
  EXPECT_EQ(store().GetInt("UserSession"), 1);
}

TEST_F(GlobalManagerTest, InstanceWithoutRegisteredTemplateStillMakesOne) {
  ASSERT_NE(GlobalManager::Instance(), nullptr);
  EXPECT_EQ(store().GetInt("UserSession"), 1);
}

TEST_F(GlobalManagerTest, StrangeStoredValuesAreLeftAloneAndSessionsSaturate) {
  store().SetInt("playerLevel", -40);
  store().SetInt("Fish0", 7);
  // One more session would overflow the int, so the count has to stay at its maximum.
  store().SetInt("UserSession", std::numeric_limits<int>::max());
  GlobalManager::Instance();
  EXPECT_EQ(store().GetInt("playerLevel"), -40);
  EXPECT_EQ(store().GetInt("Fish0"), 7);
  EXPECT_EQ(store().GetInt("UserSession"), std::numeric_limits<int>::max());
}

TEST_F(GlobalManagerTest, BalanceChangesStoreAndAnnounceTheNewTotal) {
  GlobalManager* g = GlobalManager::Instance();
  std::vector<int> coins, gems, xp;
  g->onCoinsChange.Add([&](int v) { coins.push_back(v); });
  g->onGemsChange.Add([&](int v) { gems.push_back(v); });
  g->onXPChange.Add([&](int v) { xp.push_back(v); });
  store().SetInt("coins", 50);

  // The argument is a change, not the new total: 50 - 30 announces 20, and a change of 0 announces
  // 20 once more.
  g->SetCoins(-30);
  g->SetCoins(0);
  g->SetCoins(-100);  // more than the balance: a balance never goes below 0
  g->SetGems(3);
  g->SetXP(550);
  EXPECT_EQ(store().GetInt("coins"), 0);
  EXPECT_EQ(coins, (std::vector<int>{20, 20, 0}));
  EXPECT_EQ(gems, (std::vector<int>{3}));
  EXPECT_EQ(xp, (std::vector<int>{550}));

  store().SetInt("gems", std::numeric_limits<int>::max() - 1);
  g->SetGems(10);
  EXPECT_EQ(store().GetInt("gems"), std::numeric_limits<int>::max());
}

TEST(Statics, XpRequiredForLevel) {
  struct Case {
    int level, xp;
  } cases[] = {{0, 50},
               {1, 100},
               {10, 550},
               {-3, 50},
               {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
  // The cases fit 50 * (level + 1), so level 10 needs 550; a level below 0 counts as 0, and the
  // result stops at the largest int.
  for (const Case& c : cases) EXPECT_EQ(Statics::XpRequiredForLevel(c.level), c.xp) << c.level;
}

// Experience into levels in closed form, checked against paying one level after the other.
TEST(Statics, LevelsFromXPBuysWhatOneLevelAfterTheOtherWould) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // The reference pays for one level at a time. The bound on level is tested first, so ++level
  // cannot overflow, and the cost cannot exceed the starting xp.
  auto oneByOne = [](int level, int xp) {
    Statics::LevelUp up;
    while (level < kMax && xp >= Statics::XpRequiredForLevel(level)) {
      xp -= Statics::XpRequiredForLevel(level);
      up.cost += Statics::XpRequiredForLevel(level);
      ++level;
      ++up.levels;
    }
    return up;
  };
  struct Case {
    int level, xp;
  } cases[] = {
      {10, 1000},  // 11 with 450 left
      {10, 549},
      {10, 550},
      {10, 1150},
      {0, 49},
      {0, 50},
      {1, kMax},
      {-5, 500},
      {1000, 123456789},
      {42949671, kMax},  // the first
                         // requirement that
                         // saturates
      {42949672, kMax},
      {kMax - 1, kMax},
      {kMax, kMax},
      {10, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.xp));
    // Unclamped, the loop would sell levels -5 to -1 at 50 each; LevelsFromXP gets the raw level
    // and must treat it as 0 by itself.
    const Statics::LevelUp want = oneByOne(std::max(c.level, 0), c.xp);
    const Statics::LevelUp got = Statics::LevelsFromXP(c.level, c.xp);
    EXPECT_EQ(got.levels, want.levels);
    EXPECT_EQ(got.cost, want.cost);
  }
  EXPECT_EQ(Statics::LevelsFromXP(10, 1000).levels, 1);
  EXPECT_EQ(Statics::LevelsFromXP(10, 1000).cost, 550);
}

}  // namespace
}  // namespace deepfin
