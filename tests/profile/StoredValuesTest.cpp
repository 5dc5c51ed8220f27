// Stored values read within their meaning, whatever the profile holds.
#include <gtest/gtest.h>

#include <limits>

#include "engine/store/ProfileStore.h"
#include "profile/StoredValues.h"

namespace deepfin {
namespace {

// The result is 90 s plus the stored extra, with negative extras counted as zero and the sum
// capped.
TEST(StoredValues, TheTimedModesTakeTheirExtraTimeFromZeroUpAndNeverOverflow) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    bool text;  // the key holds text, not a number
    int stored;
    int seconds;
  };
  // In the sixth row, the cap minus 95 plus 90 gives the cap minus 5, so it passes uncapped. With
  // kMax the plain sum would overflow.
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
    // A new store per row keeps one row's value from reaching the next.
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

}  // namespace
}  // namespace deepfin
