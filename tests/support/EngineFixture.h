#pragma once
// A headless engine for tests: seeded random, in-memory profile, no window, and the game's
// static fields at the values of a fresh app run (each engine has its own). Frames are stepped
// by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"

namespace deepfin::testing {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;  // one frame of the fake clock, seconds

  void SetUp() override {
    engine::Log::CaptureForTests();
    engine::Log::ClearCaptured();
    engine::Engine::Options o;
    o.seed = 12345;
    o.store = engine::ProfileStore::InMemory();
    ConfigureEngine(o);
    e = std::make_unique<engine::Engine>(std::move(o));
  }
  // Lets a fixture plug in its own services before the engine is built.
  virtual void ConfigureEngine(engine::Engine::Options& /*options*/) {}
  void TearDown() override { e.reset(); }

  engine::ProfileStore& store() { return e->store(); }
  // Runs `n` frames of kFrame seconds.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e->Step(kFrame);
  }
  // Runs whole frames until `seconds` of real time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Runs frames until `scene` is the active scene, at most `maxFrames`; true once it is.
  bool FramesUntilScene(const std::string& scene, int maxFrames = 300) {
    for (int i = 0; i < maxFrames && e->activeSceneName() != scene; ++i) Frames(1);
    return e->activeSceneName() == scene;
  }
  // Presses the primary pointer on the centre of the active interface element named `name`
  // for a frame, then releases it for a frame, as a player's click.
  void ClickOn(const std::string& name) {
    engine::GameObject* o = e->Find(name);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    auto* rect = o->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << name << " is not an interface element";
    e->input().SetMousePosition(rect->ScreenRect().center());
    e->input().SetMouseButton(0, true);
    Frames(1);
    e->input().SetMouseButton(0, false);
    Frames(1);
  }
  // Holds a key down for a frame, then lets it go for a frame.
  void PressKey(engine::Key k) {
    e->input().SetKey(k, true);
    Frames(1);
    e->input().SetKey(k, false);
    Frames(1);
  }

  std::unique_ptr<engine::Engine> e;
};

}  // namespace deepfin::testing
