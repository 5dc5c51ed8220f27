// Timed sequences: waits in frames, game and real seconds, conditions, nesting, and stopping.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <set>
#include <stdexcept>

using engine::Engine;
using engine::Sequence;

namespace {

// Gives the tests sequences to run, each leaving marks as it passes its waits, so order and
// progress can be read from outside. The sequences are members and use `this` after each wait, so
// their frames must not outlive the Host.
class Host : public engine::Behaviour {
 public:
  std::vector<std::string> marks;
  bool flag = false;

  // The second wait begins only when the first has ended, so on a running clock the whole takes
  // 0.5 + 0.5 s.
  Sequence Timed() {
    marks.push_back("begin");
    co_await engine::WaitSeconds(0.5f);
    marks.push_back("game");
    co_await engine::WaitRealSeconds(0.5f);
    marks.push_back("real");
  }
  Sequence Inner() {
    marks.push_back("inner");
    co_await engine::NextFrame();
    marks.push_back("inner done");
  }
  // Awaiting Inner runs it at once up to its own wait, and Outer goes on in the same frame in
  // which Inner finishes.
  Sequence Outer() {
    co_await Inner();
    marks.push_back("outer");
    // The condition is asked again as frames pass; it reads the live flag through `this`, not a
    // copy.
    co_await engine::WaitUntil([this] { return flag; });
    marks.push_back("flag");
  }
  Sequence WaitsInANestedOne() {
    co_await Inner();
    co_await HalfASecond();
    marks.push_back("outer done");
  }
  Sequence HalfASecond() {
    co_await engine::WaitSeconds(0.5f);
    marks.push_back("half a second");
  }
  // Counts the frames alive: the count drops when the sequence's frame is freed.
  Sequence HoldsAGuard(int& alive) {
    // A local of the sequence lives in its frame, so the destructor runs when the frame is freed,
    // even if the sequence is still suspended at the wait below.
    struct Guard {
      int& n;
      explicit Guard(int& c) : n(c) { ++n; }
      ~Guard() { --n; }
    } guard(alive);
    co_await engine::WaitSeconds(0.5f);
    marks.push_back("resumed");
  }
  Sequence StopsItself() {
    marks.push_back("a");
    co_await engine::NextFrame();
    gameObject().SetActive(false);  // stops this very sequence
    marks.push_back("b");           // runs: the stop takes effect at the next wait
    co_await engine::NextFrame();
    marks.push_back("never");
  }
};

// The engine is declared before the host because members are initialised in order and the host is
// created from it. The engine owns the object; `host` only points at it.
struct Sequences : ::testing::Test {
  Engine e;
  Host* host = e.CreateObject("host")->AddComponent<Host>();
  // At the default step, half a second is 25 frames, which is where the counts 24, 25 and 1 in the
  // tests come from.
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) e.Step(dt);
  }
};

TEST_F(Sequences, RunsAtOnceUpToTheFirstWaitThenFollowsTheClocks) {
  host->StartSequence(host->Timed());
  EXPECT_EQ(host->marks, (std::vector<std::string>{"begin"}));
  Frames(24);  // 0.48 s
  EXPECT_EQ(host->marks.size(), 1u);
  Frames(1);
  EXPECT_EQ(host->marks.back(), "game");
  Frames(25);
  EXPECT_EQ(host->marks.back(), "real");
  // A sequence that has run to its end is no longer counted, without anyone stopping it.
  EXPECT_EQ(host->RunningSequenceCount(), 0u);
}

TEST_F(Sequences, GameSecondsFreezeAtTimeScaleZeroWhileRealSecondsRun) {
  e.time().timeScale = 0;
  host->StartSequence(host->Timed());
  // Two real seconds pass, yet the first wait makes no progress at all: it still needs its full 25
  // frames once the time scale is back.
  Frames(100);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"begin"}));
  e.time().timeScale = 1;
  Frames(25);
  EXPECT_EQ(host->marks.back(), "game");
  e.time().timeScale = 0;
  Frames(25);
  EXPECT_EQ(host->marks.back(), "real");
}

TEST_F(Sequences, NestedSequencesAndConditions) {
  host->StartSequence(host->Outer());
  EXPECT_EQ(host->marks, (std::vector<std::string>{"inner"}));
  Frames(1);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"inner", "inner done", "outer"}));
  // The flag is still false, so the sequence stays at its condition however many frames go by.
  Frames(3);
  EXPECT_EQ(host->marks.size(), 3u);
  host->flag = true;
  Frames(1);
  EXPECT_EQ(host->marks.back(), "flag");
}

TEST_F(Sequences, DeactivationStopsSequencesAndTheyStayStopped) {
  auto id = host->StartSequence(host->Timed());
  EXPECT_TRUE(host->IsSequenceRunning(id));
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->IsSequenceRunning(id));
  host->gameObject().SetActive(true);
  // Two seconds would cover both of Timed's waits, had activating the object again revived the
  // sequence.
  Frames(100);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"begin"}));
  // An inactive object cannot start one.
  host->gameObject().SetActive(false);
  // 0 is the answer for a sequence that was not started, so it can never be a running one's id.
  EXPECT_EQ(host->StartSequence(host->Timed()), 0u);
}

TEST_F(Sequences, ASequenceThatDeactivatesItsObjectEndsAtItsNextWait) {
  host->StartSequence(host->StopsItself());
  // The first frame adds "b", and the second is where "never" would appear if the sequence were
  // resumed; the third is spare.
  Frames(3);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Sequences, StopOneKeepsTheOthers) {
  auto first = host->StartSequence(host->Timed());
  host->StartSequence(host->Outer());
  host->StopSequence(first);
  host->flag = true;
  // 1.2 s is longer than Timed's two waits together, so a missing "game" means it was stopped, not
  // merely late.
  Frames(60);
  EXPECT_EQ(std::count(host->marks.begin(), host->marks.end(), "game"), 0);
  EXPECT_EQ(host->marks.back(), "flag");
}

TEST_F(Sequences, DestroyingTheOwnerFreesItsSequences) {
  int alive = 0;
  host->StartSequence(host->HoldsAGuard(alive));
  ASSERT_EQ(alive, 1);
  auto* again = e.CreateObject("again")->AddComponent<Host>();
  again->StartSequence(again->HoldsAGuard(alive));
  ASSERT_EQ(alive, 2);
  // The frame must be freed within this call, as no Step runs before the count is read.
  e.DestroyImmediate(&host->gameObject());
  EXPECT_EQ(alive, 1) << "the destroyed owner's sequence still holds its frame";
  e.Destroy(&again->gameObject());
  Frames(30);
  EXPECT_EQ(alive, 0)
      << "an owner destroyed at the end of the frame still holds its sequence's frame";
}

// A sequence started outside any frame, and the sequences it awaits, follow the clocks of the
// owner's engine, not those of the latest engine made.
TEST(SequenceEngine, NestedSequencesFollowTheirOwnersEngine) {
  Engine mine;
  Host* host = mine.CreateObject("host")->AddComponent<Host>();
  Engine other;  // newer, and far ahead
  // Puts the other engine's clock at 5 s. A wait measured on it would not end within the 26 short
  // steps given to `mine`.
  for (int i = 0; i < 100; ++i) other.Step(0.05f);
  host->StartSequence(host->WaitsInANestedOne());
  EXPECT_EQ(host->marks, (std::vector<std::string>{"inner"}));
  mine.Step(0.02f);
  EXPECT_EQ(host->marks.back(), "inner done");
  for (int i = 0; i < 24; ++i) mine.Step(0.02f);  // 0.48 s into the nested wait
  EXPECT_EQ(host->marks.size(), 2u);
  mine.Step(0.02f);
  // The nested wait's end and the outer sequence's last mark fall in the same step.
  EXPECT_EQ(host->marks,
            (std::vector<std::string>{"inner", "inner done", "half a second", "outer done"}));
}

TEST(MainThreadQueue, DelayedActionsUseRealTimeAndSkipGoneOwners) {
  Engine e;
  int ran = 0, ownedRan = 0;
  e.time().timeScale = 0;
  // The delay counts from the time passed in: due at 1.5 s, which is step 75 of 0.02 s. The 74
  // steps below reach only 1.48 s.
  e.queue().PostDelayed(e.time().unscaledTime, 1.5, [&] { ++ran; });
  auto* owner = e.CreateObject("owner");
  e.queue().PostDelayed(
      e.time().unscaledTime, 0.1, [&] { ++ownedRan; }, engine::LifetimeOf(owner));
  // The owner goes before its action is due at 0.1 s, so the action is dropped though its time
  // comes within the loop.
  e.DestroyImmediate(owner);
  e.queue().Post([] { throw std::runtime_error("boom"); });  // logged, the rest still run
  for (int i = 0; i < 74; ++i) e.Step(0.02f);
  EXPECT_EQ(ran, 0);
  e.Step(0.02f);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ownedRan, 0);
}

TEST(EventTest, HandlersMayRemoveThemselvesWhileRaised) {
  engine::Event<int> ev;
  std::vector<int> got;
  // Declared before the handler, which captures it by reference: the handle's value is known only
  // once Add has returned.
  engine::Event<int>::Handle self = 0;
  self = ev.Add([&](int v) {
    got.push_back(v);
    ev.Remove(self);
  });
  ev.Add([&](int v) { got.push_back(v * 10); });
  ev.Invoke(1);
  ev.Invoke(2);
  // The first raise gives 1 and 10, so removing the running handler does not skip the one after
  // it; the second raise reaches only that one and gives 20.
  EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
  EXPECT_EQ(ev.Count(), 1u);
}

TEST(RandomTest, DrawRulesAtTheirEnds) {
  engine::Random r(7);
  bool sawA = false, sawB = false;
  std::set<int> down, up;
  for (int i = 0; i < 20000; ++i) {
    // For whole numbers the second bound is left out: 0 to 3 draws 0, 1 or 2.
    int v = r.Range(0, 3);
    up.insert(v);
    // With the bounds reversed the first is still included and the second left out, so 5 to 2
    // draws 5, 4 or 3.
    down.insert(r.Range(5, 2));
    EXPECT_EQ(r.Range(4, 4), 4);
    float f = r.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(up, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(down, (std::set<int>{3, 4, 5}));
  // Both ends of a real draw are reachable: check the mapping at the extremes of the bits.
  engine::Random tiny(1);
  for (int i = 0; i < 2000000 && !(sawA && sawB); ++i) {
    // Floats near 10 lie about 0.00000095 apart, so this range holds only about a hundred values
    // and two million draws have ample chances to hit both ends exactly.
    float f = tiny.Range(10.0f, 10.0001f);
    sawA |= f == 10.0f;
    sawB |= f == 10.0001f;
  }
  EXPECT_TRUE(sawA);
  EXPECT_TRUE(sawB);
  // Equal seeds must give equal draws.
  engine::Random a(99), b(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
