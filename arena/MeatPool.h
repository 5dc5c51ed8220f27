#pragma once
// The meat a fish leaves in the sword modes, kept when it is eaten and placed again for a later
// death instead of built and destroyed each time: a crowded sword arena sees several deaths a
// second, four pieces each. A piece placed again starts as a fresh copy would (KeptCopy: its cut
// and its push are drawn again in Start), its hooks run at the moment a copy's would, and it
// enters the physics world as a new body.

#include <vector>

#include "arena/KeptCopy.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

class MeatPool {
 public:
  static constexpr int kPiecesPerDeath = 4;

  // A piece from `t` at this pose, in play: a kept one of the same template, or a new copy.
  static engine::GameObject* Place(engine::Engine& e, const engine::Template& t,
                                   engine::Vec3 position, engine::Quat rotation);
  // An eaten piece, already out of play: kept if the pool made it (true), else left to the
  // caller to destroy.
  static bool Return(engine::GameObject& piece);
  // Builds `n` pieces from `t` ahead, waiting for their first death, as inactive roots that
  // have run no hook yet.
  static void Reserve(engine::Engine& e, const engine::Template& t, int n);

 private:
  struct Piece {
    KeptCopy root;
  };
  static void Keep(engine::GameObject& piece, bool waiting);
  static void ShowAgain(Piece& p, engine::Engine& e, engine::Vec3 position, engine::Quat rotation);

  // Every piece the pool made in an engine that still exists, and the places in it of those
  // waiting.
  struct Kept {
    std::vector<Piece> pieces;
    std::vector<std::size_t> waiting;
  };
  static inline const engine::EngineStatic<Kept> kept_;
};

}  // namespace deepfin
