#pragma once
// The match every benchmark measures: a fresh engine with an in-memory profile and a fixed
// seed, the game started in `mode` with the bot at the controls, and five seconds played so
// every enemy is in and the field is being eaten.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Game.h"

namespace bench {

// nullptr when the game does not start.
inline std::unique_ptr<engine::Engine> WarmBotMatch(deepfin::Modes mode) {
  engine::Log::Init({}, true);
  engine::Engine::Options o;
  o.seed = 42;
  o.store = engine::ProfileStore::InMemory();
  auto e = std::make_unique<engine::Engine>(std::move(o));
  deepfin::LaunchSettings s;
  s.mode = mode;
  s.bot = true;
  if (!deepfin::StartGame(*e, s).empty()) return nullptr;
  for (int i = 0; i < 60 * 5; ++i) e->Step(1.0f / 60);
  return e;
}

}  // namespace bench
