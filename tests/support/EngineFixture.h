#pragma once
// A headless engine for tests: seeded random, in-memory profile, no window, and the game's
// static fields reset to the values of a fresh app run. Frames are stepped by hand.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"

namespace deepfin::testing {

// Every static the game keeps, back to its start value.
void ResetGameStatics();

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;  // one frame of the fake clock, seconds

  void SetUp() override {
    engine::Log::CaptureForTests();
    engine::Log::ClearCaptured();
    ResetGameStatics();
    engine::Engine::Options o;
    o.seed = 12345;
    o.store = engine::ProfileStore::InMemory();
    e = std::make_unique<engine::Engine>(std::move(o));
  }
  void TearDown() override {
    e.reset();
    ResetGameStatics();
  }

  engine::ProfileStore& store() { return e->store(); }
  // Runs `n` frames of kFrame seconds.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e->Step(kFrame);
  }
  // Runs whole frames until `seconds` of real time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  std::unique_ptr<engine::Engine> e;
};

}  // namespace deepfin::testing
