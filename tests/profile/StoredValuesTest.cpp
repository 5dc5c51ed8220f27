// Stored values read within their meaning, whatever the profile holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "profile/StoredValues.h"

namespace deepfin {
namespace {

class StoredValues : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::CaptureForTests(); }
};

TEST_F(StoredValues, TheTimedModesTakeTheirExtraTimeFromZeroUpAndNeverOverflow) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    bool text;  // the key holds text, not a number
    int stored;
    int seconds;
  };
  const Case cases[] = {
      {false, 0, 90},
      {false, 30, 120},
      {false, -1000, 90},
      {false, kMin, 90},
      {false, kMax, kMaxTimedModeSeconds},
      {false, kMaxTimedModeSeconds - 95, kMaxTimedModeSeconds - 5},
      {true, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto store = engine::ProfileStore::InMemory();
    if (c.text)
      store->SetString("SwordTime", "ninety");
    else
      store->SetInt("SwordTime", c.stored);
    EXPECT_EQ(TimedModeSeconds(*store, true), c.seconds);
    EXPECT_EQ(TimedModeSeconds(*store, false), 90) << "the other mode keeps its own";
  }
  EXPECT_EQ(SaturatingAdd(kMax, 10), kMax);
  EXPECT_EQ(SaturatingAdd(kMin, -10), kMin);
}

// Every number read from the profile within what play can reach: values play reaches read
// exactly as stored, the rest as the nearest bound, with one log line per key.
TEST_F(StoredValues, EveryNumberIsReadWithinWhatPlayCanReach) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* key;
    int stored, read;
  };
  const Case cases[] = {
      {"coins", -1, 0},
      {"coins", kMax, kMax},
      {"coins", 1234, 1234},
      {"gems", kMin, 0},
      {"XP", -50, 0},
      {"XP", kMax, kMax},
      {"HolidayPassXP", -1, 0},
      {"GamesWon", -3, 0},
      {"GamesLost", kMin, 0},
      {"gameLevel", -7, 0},
      {"playerLevel", -1000000, 1},
      {"playerLevel", kMin, 1},
      {"playerLevel", 0, 1},
      {"playerLevel", 10, 10},
      {"playerLevel", kMax, kMax},
      {"LevelsPlayed", 5, 2},
      {"LevelsPlayed", -1, 0},
      {"LevelsPlayed", 1, 1},
      {"UserSession", -2, 0},
      {"IOTime", -10, 0},
      {"SwordTime", kMin, 0},
      {"PlayerFishReward", 140, 100},
      {"PlayerFishReward", -1000, 0},
      {"Sound", 7, 7},  // a flag read as stored: its readers compare it with 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    // Each key is logged once per game: a new engine is a new game.
    engine::Engine::Options o;
    o.store = engine::ProfileStore::InMemory();
    engine::Engine game(std::move(o));
    engine::Log::ClearCaptured();
    auto store = engine::ProfileStore::InMemory();
    store->SetInt(c.key, c.stored);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadStoredInt(*store, c.key), c.read);
    EXPECT_EQ(store->GetInt(c.key), c.stored) << "reading leaves the profile as it is";
    int lines = 0;
    for (const std::string& line : engine::Log::CapturedLines())
      lines += line.find(std::string("\"") + c.key + "\" holds") != std::string::npos;
    EXPECT_EQ(lines, c.read != c.stored ? 1 : 0);
  }
}

TEST_F(StoredValues, SumsStayWithinTheRangeOfTheirKey) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* key;
    int stored;
    std::int64_t amount;
    int sum;
  } cases[] = {
      {"coins", -500, 20, 20},  // from what is read
      {"coins", 50, -100, 0},   // a balance never goes below 0
      {"coins", kMax - 5, 10, kMax},
      {"GamesWon", kMax, 1, kMax},
      {"PlayerFishReward", 90, 20, 100},
      {"Unlisted", -5, -10, -15},  // a key without a range saturates at the int range only
      {"Unlisted", std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    auto store = engine::ProfileStore::InMemory();
    store->SetInt(c.key, c.stored);
    EXPECT_EQ(AddToStoredInt(*store, c.key, c.amount), c.sum);
    EXPECT_EQ(store->GetInt(c.key), c.sum);
  }
}

}  // namespace
}  // namespace deepfin
