// Contracts of the engine's frame that the game leans on: one clock for timers and physics,
// the frame clamp, destroys raised while destroying, handlers added while an event is raised,
// the order behaviours run in, actions timed on the game clock, engines living side by side,
// and the presentation that only drawn frames do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"

namespace engine {
namespace {

class CountsSteps : public Behaviour {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

// Game time and physics time agree whatever the frame's length and the time scale.
TEST(FrameClock, TimersNeverRunAheadOfPhysics) {
  struct Case {
    float frame;      // real seconds per frame
    float timeScale;  //
    int frames;
    int steps;        // fixed steps in all
    double gameTime;  // seconds
  };
  const Case cases[] = {
      {0.02f, 1, 10, 10, 0.2},  {0.1f, 1, 10, 50, 1.0},    {0.2f, 1, 10, 100, 2.0},
      {0.25f, 1, 4, 50, 1.0},   {1.0f, 1, 4, 50, 1.0},  // clamped to 0.25 s a frame
      {0.1f, 0, 10, 0, 0.0},    {0.1f, 0.5f, 10, 25, 0.5}, {0.25f, 2, 4, 52, 1.04},
      {0.005f, 1, 40, 10, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame) + " s at x" + std::to_string(c.timeScale));
    Engine e;
    auto* counter = e.CreateObject("o")->AddComponent<CountsSteps>();
    e.Step(0);  // its first frame
    const double start = e.time().time;
    e.time().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) e.Step(c.frame);
    EXPECT_EQ(counter->steps, c.steps);
    EXPECT_NEAR(e.time().time - start, c.gameTime, 1e-4);
    EXPECT_NEAR(e.time().time - start, counter->steps * e.time().fixedDeltaTime, 0.021)
        << "game time within a step of physics time";
  }
}

TEST(FrameClock, AStalledFrameCountsAsTheLongestFrame) {
  Engine e;
  e.Step(10);
  EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime, e.time().maximumDeltaTime);
  EXPECT_NEAR(e.time().time, e.time().maximumDeltaTime, 1e-6);
}

class DestroysAnother : public Behaviour {
 public:
  GameObject* next = nullptr;
  std::vector<std::string>* log = nullptr;

 protected:
  void OnDestroy() override {
    log->push_back(gameObject().name());
    if (next) engine().Destroy(next);
  }
};

TEST(EndOfFrame, DestroysRaisedWhileDestroyingHappenInTheSameFrame) {
  std::vector<std::string> log;  // outlives the engine, whose teardown may still log
  Engine e;
  GameObject* objects[3];
  for (int i = 0; i < 3; ++i) objects[i] = e.CreateObject("o" + std::to_string(i));
  for (int i = 0; i < 3; ++i) {
    auto* d = objects[i]->AddComponent<DestroysAnother>();
    d->log = &log;
    d->next = i < 2 ? objects[i + 1] : nullptr;
  }
  e.Destroy(objects[0]);
  e.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"o0", "o1", "o2"}));
  EXPECT_EQ(e.Find("o2"), nullptr);
}

TEST(EventContract, AHandlerAddedWhileRaisingWaitsForTheNextRaise) {
  Event<> event;
  int late = 0;
  event.Add([&] { event.Add([&] { ++late; }); });
  event.Invoke();
  EXPECT_EQ(late, 0);
  event.Invoke();
  EXPECT_EQ(late, 1) << "the first raise's addition runs now (and the second raise added one more)";
}

class Records : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void Update() override { log->push_back("U" + gameObject().name()); }
  void LateUpdate() override { log->push_back("L" + gameObject().name()); }
};

TEST(ExecutionOrder, LowerNumbersRunFirstAndCreationOrderHoldsWithinANumber) {
  Engine e;
  std::vector<std::string> log;
  auto make = [&](const char* name, int order) {
    auto* r = e.CreateObject(name)->AddComponent<Records>();
    r->log = &log;
    r->SetExecutionOrder(order);
    return r;
  };
  make("a", 0);
  make("b", 10);
  make("c", -5);
  make("d", 0);
  Records* late = make("e", -5);
  e.Step(0.02f);  // first frames: Start
  log.clear();
  e.Step(0.02f);
  EXPECT_EQ(log,
            (std::vector<std::string>{"Uc", "Ue", "Ua", "Ud", "Ub", "Lc", "Le", "La", "Ld", "Lb"}));
  late->SetExecutionOrder(20);
  e.Step(0.02f);
  log.clear();
  e.Step(0.02f);
  EXPECT_EQ(log.front(), "Uc");
  EXPECT_EQ(log[4], "Ue") << "moved last from the next frame on";
}

// Notes which engine the static helpers reach while its object is torn down, and counts the
// game seconds of its own engine in a sequence.
class Witness : public Behaviour {
 public:
  Engine** seenAtDestroy = nullptr;
  int ticks = 0;

  Sequence Count() {
    for (;;) {
      co_await WaitSeconds(0.1f);
      ++ticks;
    }
  }

 protected:
  void OnDestroy() override { *seenAtDestroy = Engine::Current(); }
};

TEST(TwoEngines, EachKeepsItsOwnClockAndCameraAndEitherMayGoFirst) {
  for (const bool olderGoesFirst : {true, false}) {
    SCOPED_TRACE(olderGoesFirst ? "older engine destroyed first" : "newer engine destroyed first");
    Engine* seenAtDestroy[2] = {nullptr, nullptr};
    Witness* witnesses[2] = {nullptr, nullptr};
    Camera* cameras[2] = {nullptr, nullptr};
    auto engines = std::vector<std::unique_ptr<Engine>>(2);
    for (int i = 0; i < 2; ++i) {
      engines[i] = std::make_unique<Engine>();
      GameObject* o = engines[i]->CreateObject("o" + std::to_string(i));
      cameras[i] = o->AddComponent<Camera>();
      witnesses[i] = o->AddComponent<Witness>();
      witnesses[i]->seenAtDestroy = &seenAtDestroy[i];
    }
    // Started outside any frame, each sequence still reads its owner's clock.
    for (Witness* w : witnesses) w->StartSequence(w->Count());
    for (int frame = 0; frame < 10; ++frame) {
      engines[0]->Step(0.02f);  // 0.2 s in all
      engines[1]->Step(0.05f);  // 0.5 s in all
    }
    EXPECT_EQ(witnesses[0]->ticks, 2);
    EXPECT_EQ(witnesses[1]->ticks, 5);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Camera::main(*engines[i]), cameras[i]);

    const int first = olderGoesFirst ? 0 : 1, second = 1 - first;
    Engine* const dying = engines[first].get();
    Engine* const survivor = engines[second].get();
    engines[first].reset();
    EXPECT_EQ(seenAtDestroy[first], dying) << "a teardown's hooks reach their own engine";
    EXPECT_EQ(Engine::Current(), survivor);
    const int before = witnesses[second]->ticks;
    for (int frame = 0; frame < 5; ++frame) survivor->Step(0.02f);
    EXPECT_EQ(witnesses[second]->ticks, before + 1);
    engines[second].reset();
    EXPECT_EQ(seenAtDestroy[second], survivor);
    EXPECT_EQ(Engine::Current(), nullptr) << "no engine is left to reach";
  }
}

// A behaviour made out of order takes its place also when the one made before it is gone (its
// place in the list left empty for a while).
TEST(ExecutionOrder, ABehaviourMadeAfterADestroyedOneStillTakesItsPlace) {
  Engine e;
  std::vector<std::string> log;
  auto make = [&](const std::string& name, int order) {
    auto* r = e.CreateObject(name)->AddComponent<Records>();
    r->log = &log;
    if (order != 0) r->SetExecutionOrder(order);
    return r;
  };
  for (int i = 0; i < 10; ++i) make("p" + std::to_string(i), 0);
  make("late", 100);
  Records* gone = make("gone", 100);
  e.Step(0.02f);
  e.DestroyImmediate(&gone->gameObject());
  e.Step(0.02f);
  make("new", 0);
  e.Step(0.02f);
  log.clear();
  e.Step(0.02f);
  ASSERT_EQ(log.size(), 24u);
  EXPECT_EQ(log[10], "Unew");
  EXPECT_EQ(log[11], "Ulate");
}

// Behaviours made out of order, some given their order as they are made and some gone at once,
// take their places among older ones around holes left by destroyed ones, and every one of them
// can still be destroyed after the merge.
TEST(ExecutionOrder, NewBehavioursMergeInAroundHoles) {
  Engine e;
  std::vector<std::string> log;
  auto make = [&](const std::string& name, int order) {
    auto* r = e.CreateObject(name)->AddComponent<Records>();
    r->log = &log;
    if (order != 0) r->SetExecutionOrder(order);
    return r;
  };
  auto updates = [&] {
    e.Step(0.02f);  // the new ones start
    log.clear();
    e.Step(0.02f);
    std::vector<std::string> u;
    for (const auto& entry : log)
      if (entry[0] == 'U') u.push_back(entry.substr(1));
    return u;
  };
  using Names = std::vector<std::string>;
  std::vector<Records*> p;
  for (int i = 0; i < 6; ++i) p.push_back(make("p" + std::to_string(i), 0));
  Records* l0 = make("l0", 100);
  make("l1", 100);
  EXPECT_EQ(updates(), (Names{"p0", "p1", "p2", "p3", "p4", "p5", "l0", "l1"}));

  e.DestroyImmediate(&p[1]->gameObject());
  e.DestroyImmediate(&l0->gameObject());
  Records* n1 = make("n1", 0);
  make("m", 50);
  make("n3", 0);
  e.DestroyImmediate(&make("x", 0)->gameObject());
  EXPECT_EQ(updates(), (Names{"p0", "p2", "p3", "p4", "p5", "n1", "n3", "m", "l1"}));

  e.DestroyImmediate(&p[3]->gameObject());
  e.DestroyImmediate(&n1->gameObject());
  make("n4", 0);
  make("early", -1);
  EXPECT_EQ(updates(), (Names{"early", "p0", "p2", "p4", "p5", "n3", "n4", "m", "l1"}));
}

// A behaviour whose sequences each log its name on every frame after they start.
class Ticks : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void()> onFirstTick;
  Sequence Loop() {
    for (;;) {
      co_await NextFrame();
      log->push_back(gameObject().name());
      if (onFirstTick) std::exchange(onFirstTick, nullptr)();
    }
  }
};

// Sequences resume in the order of the behaviours (execution order, then creation), whichever
// order they were started in, also when a walk in progress takes in a behaviour before or after
// the one it is at.
TEST(ExecutionOrder, SequencesResumeInBehaviourOrderWhoeverStartedThem) {
  Engine e;
  std::vector<std::string> log;
  auto make = [&](const char* name) {
    auto* t = e.CreateObject(name)->AddComponent<Ticks>();
    t->log = &log;
    return t;
  };
  Ticks* z = make("z");
  Ticks* a = make("a");
  Ticks* b = make("b");
  Ticks* c = make("c");
  Ticks* d = make("d");
  e.Step(0.02f);
  c->StartSequence(c->Loop());
  a->StartSequence(a->Loop());
  b->StartSequence(b->Loop());
  e.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  // While the walk is at a: z (passed) and d (ahead) join; b and c still resume this frame.
  a->onFirstTick = [&] {
    z->StartSequence(z->Loop());
    d->StartSequence(d->Loop());
  };
  log.clear();
  e.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  log.clear();
  e.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"z", "a", "b", "c", "d"}));
  // Stopped and started again, and moved by its execution order.
  c->StopAllSequences();
  e.Step(0.02f);
  c->SetExecutionOrder(-1);
  c->StartSequence(c->Loop());
  e.Step(0.02f);
  log.clear();
  e.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "z", "a", "b", "d"}));
}

// Game-time actions run in posting order at the first frame whose game time has reached them,
// stand still with the clock, also run for an inactive owner and never for a destroyed one.
TEST(GameTimeActions, RunOnceDueInOrderForAnOwnerThatIsStillThere) {
  Engine e;
  std::vector<std::string> ran;
  GameObject* kept = e.CreateObject("kept");
  GameObject* hidden = e.CreateObject("hidden");
  GameObject* gone = e.CreateObject("gone");
  e.AtGameTime(0.1, LifetimeOf(kept), [&] { ran.push_back("kept"); });
  e.AtGameTime(0.1, LifetimeOf(hidden), [&] { ran.push_back("hidden"); });
  e.AtGameTime(0.05, LifetimeOf(gone), [&] { ran.push_back("gone"); });
  e.AtGameTime(0.03, LifetimeOf(kept), [&] {
    ran.push_back("first");
    // Posted while running, already due: waits for the next frame all the same.
    e.AtGameTime(0, LifetimeOf(kept), [&] { ran.push_back("posted"); });
  });
  hidden->SetActive(false);
  e.Step(0.02f);
  EXPECT_TRUE(ran.empty());
  e.Step(0.02f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  e.DestroyImmediate(gone);
  e.time().timeScale = 0;
  for (int i = 0; i < 10; ++i) e.Step(0.02f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted"}));
  e.time().timeScale = 1;
  for (int i = 0; i < 3; ++i) e.Step(0.02f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted", "kept", "hidden"}));
}

// ---- presentation -----------------------------------------------------------------------

class Presents : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  // presentDeltaTime and presentUnscaledDeltaTime at each PresentUpdate.
  std::vector<std::pair<float, float>> deltas;

 protected:
  void LateUpdate() override { log->push_back("late"); }
  void PresentUpdate() override {
    log->push_back("present");
    deltas.emplace_back(engine().presentDeltaTime(), engine().presentUnscaledDeltaTime());
  }
};

// Undrawn frames skip PresentUpdate; a picture taken between frames catches it up over the
// time since the last drawn frame, and a drawn frame runs it after LateUpdate, before drawing,
// with the frame's own seconds.
TEST(Presentation, RunsInDrawnFramesOnlyAndCatchesUpOverTheTimeSkipped) {
  Engine::Options o;
  o.presentEveryFrame = false;
  Engine e(std::move(o));
  e.time().timeScale = 0.5f;
  std::vector<std::string> log;
  auto* p = e.CreateObject("label")->AddComponent<Presents>();
  p->log = &log;
  for (int i = 0; i < 10; ++i) e.Step(0.02f);
  EXPECT_FALSE(e.frameDrawn());
  EXPECT_EQ(log, std::vector<std::string>(10, "late"));

  log.clear();
  e.Present();
  e.Present();  // again in the same frame: no time has passed
  EXPECT_EQ(log, (std::vector<std::string>{"present", "present"}));
  ASSERT_EQ(p->deltas.size(), 2u);
  EXPECT_NEAR(p->deltas[0].first, 0.1f, 1e-5f);
  EXPECT_NEAR(p->deltas[0].second, 0.2f, 1e-5f);
  EXPECT_EQ(p->deltas[1], (std::pair<float, float>{0, 0}));

  log.clear();
  e.SetFrameRenderer([&] { log.push_back("draw"); });
  EXPECT_TRUE(e.frameDrawn());
  e.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"late", "present", "draw"}));
  EXPECT_EQ(p->deltas.back(),
            (std::pair<float, float>{e.time().deltaTime, e.time().unscaledDeltaTime}));
}

}  // namespace
}  // namespace engine
