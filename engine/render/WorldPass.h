#pragma once
// The world as the main camera sees it: the camera's background, the sprite renderers in
// sorting order with the particles of the engine's ParticleField, and the labels (texts
// outside any canvas) over them.
//
// The main camera is the first enabled camera tagged "MainCamera", else the first enabled one
// (as Camera::main, but of the engine given, not of Engine::Current). Without one the target
// is cleared to black and nothing else is drawn. A sprite renderer without a sprite draws
// nothing; a sprite without a paint function is a white rectangle, tinted by the renderer's
// colour. The material float "_Cutoff" (0 to 1) fades the sprite out; "_OffsetX" and
// "_OffsetY" scroll its texture by that fraction of its size, repeated across the rectangle
// (in whole texels). A sprite whose object or a parent carries an enabled Animator is drawn in
// the nearest one's pose (Animator::Pose), moved, turned, stretched and faded about the
// animator's object; the transforms are left as they are.
//
// Particles are drawn just below the sprites of their emitter's sorting order.

#include <memory>

#include "engine/render/DrawTarget.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Engine;

class WorldPass {
 public:
  // Both caches must outlive the pass.
  WorldPass(TextureCache& textures, TextCache& texts);
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  void Draw(Engine& engine, const DrawTarget& target);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
