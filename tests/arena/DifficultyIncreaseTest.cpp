/*
 * Steps an Unlimited match through simulated time and checks when the global difficulty rises, one
 * level per interval up to VeryHard, where the increaser turns itself off. Each case rebuilds the
 * engine, sets the mode and starting level, then hands the increaser to the manager as a template
 * before the first frames run. Every rise is bracketed by checks about 0.1 s before and after its
 * due time.
 */
#include <gtest/gtest.h>

#include "arena/DifficultyIncreaseWithTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

using Level = DifficulltyLevel;

class DifficultyIncreaseTest : public testing::EngineFixture {};

TEST_F(DifficultyIncreaseTest, UnlimitedMatchClimbsAStepPerIntervalToVeryHardThenStops) {
  struct Case {
    Modes mode;
    Level start;
    float interval;  // 0: the class default
    float hard, veryHard;
  } cases[] = {
      {Modes::UnlimitedIO, Level::Medium, 0, 45, 90},
      {Modes::UnlimitedSword, Level::Medium, 0, 45, 90},
      {Modes::UnlimitedIO, Level::Hard, 10, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hard);
    TearDown();
    SetUp();
    MenuManager::modeSelected = c.mode;
    MenuManager::difficulltyLevel = c.start;
    testing::Match m = testing::MakeMatch(*e);
    const float interval = c.interval;
    m.manager->difficultyIncreaser =
        engine::MakeTemplate("Difficulty", [interval](engine::GameObject& o) {
          auto* d = o.AddComponent<DifficultyIncreaseWithTime>();
          if (interval > 0) d->difficultyTimeInterval = interval;
        });
    Frames(2);
    auto* increaser = e->FindObjectOfType<DifficultyIncreaseWithTime>();
    ASSERT_NE(increaser, nullptr);
    // A case with hard = 0 starts at Hard, so it has no Medium stage to check.
    if (c.hard > 0) {
      Seconds(c.hard - 0.1f);
      EXPECT_EQ(MenuManager::difficulltyLevel, Level::Medium);
      Seconds(0.2f);
      EXPECT_EQ(MenuManager::difficulltyLevel, Level::Hard);
    }
    // The due time counts from the start of the clock, so time already spent is subtracted: 90 -
    // 0.1 - about 45.1 leaves about 44.8 s.
    Seconds(c.veryHard - 0.1f - e->time().time);
    EXPECT_EQ(MenuManager::difficulltyLevel, Level::Hard);
    EXPECT_TRUE(increaser->enabled());
    Seconds(0.2f);
    EXPECT_EQ(MenuManager::difficulltyLevel, Level::VeryHard);
    EXPECT_FALSE(increaser->enabled());
    // Off for good: a lower difficulty set afterwards stays.
    MenuManager::difficulltyLevel = Level::Easy;
    Seconds(2 * c.veryHard);
    EXPECT_EQ(MenuManager::difficulltyLevel, Level::Easy);
  }
}

}  // namespace
}  // namespace deepfin
