// Particles in the engine's frame: spawned on game time at their object, spread along its path,
// capped, fading out once their system stops, is disabled, deactivated or destroyed, never
// drawing from the game's random stream, and caught up after frames that nothing draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::ParticleField;
using engine::ParticleSystem;

class Particles : public deepfin::testing::EngineFixture {
 protected:
  ParticleSystem* MakeSystem(float rate = 50, float lifetime = 1) {
    auto* ps = e->CreateObject("emitter")->AddComponent<ParticleSystem>();
    ps->rate = rate;
    ps->lifetime = lifetime;
    ps->Play();
    return ps;
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& em : e->particles().emitters()) n += em.particles.size();
    return n;
  }
};

TEST_F(Particles, SpawnOnGameTimeAlongTheObjectsPathAndKeepToTheirCap) {
  ParticleSystem* ps = MakeSystem(50, 1);
  Frames(1);  // enabled: the emitter starts where the object is
  ps->transform().SetPosition({2, 0, 0});
  Frames(10);  // 11 frames of 0.02 s at 50 per second
  ASSERT_EQ(e->particles().emitters().size(), 1u);
  const auto& dots = e->particles().emitters()[0].particles;
  EXPECT_EQ(dots.size(), 11u);
  // The first frame's dot was spread over the jump from 0 to 2; all lie near the path.
  float minX = 10, maxX = -10;
  for (const auto& p : dots) {
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    EXPECT_LT(std::fabs(p.position.y), 0.5f);
  }
  EXPECT_LT(minX, 2.3f);
  EXPECT_GT(maxX, 1.7f);

  // Paused game time spawns nothing and ages nothing.
  e->time().timeScale = 0;
  Frames(20);
  EXPECT_EQ(Count(), 11u);
  e->time().timeScale = 1;

  Frames(100);  // 2 s: at most rate x lifetime (+2) are alive
  EXPECT_LE(Count(), 52u);
  EXPECT_GE(Count(), 48u);
}

// However a system stops emitting, its dots live out their lifetime and the emitter goes.
TEST_F(Particles, DotsFadeOutHoweverTheirSystemStops) {
  const std::vector<std::pair<std::string, std::function<void(engine::Engine&, ParticleSystem*)>>>
      stops = {
          {"stopped", [](engine::Engine&, ParticleSystem* ps) { ps->Stop(); }},
          {"disabled", [](engine::Engine&, ParticleSystem* ps) { ps->SetEnabled(false); }},
          {"deactivated",
           [](engine::Engine&, ParticleSystem* ps) { ps->gameObject().SetActive(false); }},
          {"destroyed",
           [](engine::Engine& en, ParticleSystem* ps) { en.Destroy(&ps->gameObject()); }},
      };
  for (const auto& [how, stop] : stops) {
    SCOPED_TRACE(how);
    SetUp();
    ParticleSystem* ps = MakeSystem(50, 0.5f);
    Frames(10);
    ASSERT_GT(Count(), 0u);
    stop(*e, ps);
    Frames(1);  // a destroy takes effect at the end of this frame
    const std::size_t before = Count();
    Frames(2);
    EXPECT_GT(Count(), 0u) << "still fading";
    EXPECT_EQ(Count(), before) << "none spawned, none past their lifetime yet";
    Frames(30);  // 0.6 s: past their lifetime
    EXPECT_EQ(Count(), 0u);
    if (how != "stopped") {
      EXPECT_TRUE(e->particles().emitters().empty());
    }
    TearDown();
  }
}

// A seeded run draws the same numbers from the game's stream with particles as without them.
TEST_F(Particles, LeaveTheGamesRandomStreamAlone) {
  auto drawsAfterFrames = [this](bool withParticles) {
    SetUp();
    if (withParticles) MakeSystem(200, 2);
    Frames(30);
    std::vector<float> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(e->random().Range(0.0f, 1.0f));
    TearDown();
    return draws;
  };
  EXPECT_EQ(drawsAfterFrames(true), drawsAfterFrames(false));
}

// The dots draw at the sorting order of the nearest sprite renderer on the emitter's object or a
// parent, following every change of that order, of the renderers on the way and of the parents.
TEST_F(Particles, DrawAtTheOrderOfTheNearestRendererUpTheParents) {
  engine::GameObject* fish = e->CreateObject("fish");
  auto* body = fish->AddComponent<engine::SpriteRenderer>();
  body->sortingOrder = 3;
  engine::GameObject* fin = e->CreateObject("fin", fish);
  ParticleSystem* ps = fin->AddComponent<ParticleSystem>();
  ps->rate = 10;
  ps->Play();
  const auto order = [this] {
    Frames(1);
    return e->particles().SortingOrderOf(0);
  };
  EXPECT_EQ(order(), 3);
  body->sortingOrder = 5;
  EXPECT_EQ(order(), 5);
  auto* own = fin->AddComponent<engine::SpriteRenderer>();
  own->sortingOrder = 7;
  EXPECT_EQ(order(), 7) << "a renderer on the object itself is nearer";
  e->Destroy(own);
  Frames(1);
  EXPECT_EQ(order(), 5) << "back to the parent's once it is gone";
  engine::GameObject* other = e->CreateObject("other");
  other->AddComponent<engine::SpriteRenderer>()->sortingOrder = -2;
  fin->transform().SetParent(&other->transform());
  EXPECT_EQ(order(), -2) << "a new parent";
  other->transform().SetParent(&fish->transform());
  EXPECT_EQ(order(), -2) << "the parent's own renderer is still the nearest";
  fin->transform().SetParent(nullptr);
  EXPECT_EQ(order(), 0) << "no renderer on the way";
  e->Destroy(body);
  Frames(1);
  fin->transform().SetParent(&fish->transform());
  EXPECT_EQ(order(), 0) << "a parent whose renderer went";
}

// Dots left by a system that was switched off keep fading at the order it had when it went off,
// however the renderers change after, and although nothing asked for the order in its last
// frames.
TEST_F(Particles, FadeAtTheOrderTheirSystemHadWhenItWentOff) {
  engine::GameObject* fish = e->CreateObject("fish");
  auto* body = fish->AddComponent<engine::SpriteRenderer>();
  body->sortingOrder = 3;
  engine::GameObject* fin = e->CreateObject("fin", fish);
  ParticleSystem* ps = fin->AddComponent<ParticleSystem>();
  ps->rate = 50;
  ps->Play();
  Frames(2);
  ASSERT_EQ(e->particles().SortingOrderOf(0), 3);
  body->sortingOrder = 5;
  Frames(2);
  fin->SetActive(false);
  body->sortingOrder = 9;
  Frames(1);
  ASSERT_FALSE(e->particles().emitters().at(0).particles.empty());
  EXPECT_EQ(e->particles().SortingOrderOf(0), 5);
  fin->SetActive(true);
  EXPECT_EQ(e->particles().SortingOrderOf(0), 9) << "running again, it follows the renderer";
}

// ---- frames that nothing draws ------------------------------------------------------------

// An emitter swimming at 5 units a second for 3 s, up along y and then, for the last 1.5 s,
// along x at y = 7.5, optionally switched on only for the last `onFor` seconds, in an engine
// that draws every frame or none; the dots as the end is drawn (the last frame, or a picture
// taken after it).
std::vector<ParticleField::Particle> TrailAtTheEnd(bool everyFrame, float onFor = 10) {
  engine::Engine::Options o;
  o.presentEveryFrame = everyFrame;
  engine::Engine e(std::move(o));
  engine::GameObject* fish = e.CreateObject("fish");
  auto* ps = fish->AddComponent<ParticleSystem>();
  ps->rate = 50;
  ps->lifetime = 0.5f;
  ps->Play();
  constexpr int kFrames = 150;
  for (int i = 0; i < kFrames; ++i) {
    ps->SetEnabled(static_cast<float>(kFrames - i) * 0.02f <= onFor + 1e-4f);
    const float step = 0.1f * static_cast<float>(i);
    fish->transform().SetPosition(i < kFrames / 2 ? engine::Vec3{0, step, 0}
                                                  : engine::Vec3{step - 7.5f, 7.5f, 0});
    e.Step(0.02f);
    if (!everyFrame && !e.particles().emitters().empty()) {
      EXPECT_TRUE(e.particles().emitters()[0].particles.empty()) << "moved while undrawn";
    }
  }
  if (!everyFrame) e.Present();
  if (e.particles().emitters().empty()) return {};
  return e.particles().emitters()[0].particles;
}

// The picture after undrawn frames shows the trail a window would: as many dots, as young, on
// the stretch of the path the last half second took (not on a line back to where the fish was
// when last drawn); a trail switched on just before shows only that much.
TEST(UndrawnParticles, CatchUpToTheTrailAWindowShows) {
  struct Case {
    const char* name;
    float onFor;  // seconds the system was on before the end
  };
  for (const Case& c : {Case{"on all along", 10}, Case{"on for the last 0.1 s", 0.1f}}) {
    SCOPED_TRACE(c.name);
    const auto drawn = TrailAtTheEnd(true, c.onFor);
    const auto caught = TrailAtTheEnd(false, c.onFor);
    ASSERT_FALSE(drawn.empty());
    EXPECT_NEAR(static_cast<double>(caught.size()), static_cast<double>(drawn.size()), 2);
    auto xs = [](const std::vector<ParticleField::Particle>& dots) {
      float lo = 1e9f, hi = -1e9f;
      for (const auto& p : dots) {
        lo = std::min(lo, p.position.x);
        hi = std::max(hi, p.position.x);
      }
      return std::pair{lo, hi};
    };
    EXPECT_NEAR(xs(caught).first, xs(drawn).first, 0.3f);
    EXPECT_NEAR(xs(caught).second, xs(drawn).second, 0.3f);
    for (const auto& p : caught) {
      EXPECT_LT(p.age, std::min(c.onFor, 0.5f) + 0.03f);
      EXPECT_LT(std::fabs(p.position.y - 7.5f), 0.2f) << "off the way the fish went lately";
    }
  }
}

// Trails that come and go while nothing is drawn leave no emitter behind once their dots would
// have faded, so a crowd's list does not grow with every switch.
TEST(UndrawnParticles, EmittersThatWentMakeRoomForNewOnes) {
  engine::Engine::Options o;
  o.presentEveryFrame = false;
  engine::Engine e(std::move(o));
  for (int i = 0; i < 40; ++i) {
    auto* ps = e.CreateObject("burst")->AddComponent<ParticleSystem>();
    ps->lifetime = 0.2f;
    ps->Play();
    for (int f = 0; f < 10; ++f) e.Step(0.02f);
    e.Destroy(&ps->gameObject());
  }
  EXPECT_LE(e.particles().emitters().size(), 3u);
}

}  // namespace
