// Statics that belong to one engine: each engine its own value from the start value, the
// current engine's without one named, nothing kept from an engine that is gone or reset.
#include "engine/core/EngineStatic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

const EngineStatic<int> count{7};
const EngineStatic<std::vector<std::string>> names;

TEST(EngineStatic, EachEngineHoldsItsOwnValueAndTheCurrentOneAnswers) {
  Engine a;
  Engine b;  // current
  count = 1;
  names->push_back("b");
  EXPECT_EQ(count.Of(a), 7) << "a starts from the start value";
  EXPECT_TRUE(names.Of(a).empty());
  count.Of(a) += 10;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(count.Of(b), 1);
  a.Step(0.02f);  // a steps: it is the current engine now
  EXPECT_EQ(count, 17);
  EXPECT_TRUE(names->empty());
  b.Step(0.02f);
  EXPECT_EQ(names->size(), 1u);
}

TEST(EngineStatic, ANewEngineOrAResetStartsEveryValueFresh) {
  {
    Engine first;
    count = 3;
    names->push_back("kept?");
    EXPECT_EQ(first.staticsHeld(), 2u);
    first.ResetStatics();
    EXPECT_EQ(first.staticsHeld(), 0u);
    EXPECT_EQ(count, 7);
    count = 4;
  }
  Engine again;  // maybe at the address of the first
  EXPECT_EQ(again.staticsHeld(), 0u);
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(names->empty());
}

// A value whose teardown reaches another static of its engine is torn down without harm.
struct ReachesOthers {
  ReachesOthers() = default;
  ReachesOthers(const ReachesOthers&) = default;
  ReachesOthers& operator=(const ReachesOthers&) = default;
  ~ReachesOthers() {
    if (armed) count = 99;
  }
  bool armed = false;
};
const EngineStatic<ReachesOthers> reaching;

TEST(EngineStatic, AValueMayReachOtherStaticsAsItGoes) {
  auto e = std::make_unique<Engine>();
  reaching->armed = true;
  EXPECT_EQ(count, 7);
  e.reset();
  Engine next;
  EXPECT_EQ(count, 7);
}

}  // namespace
}  // namespace engine
