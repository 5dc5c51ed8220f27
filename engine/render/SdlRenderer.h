#pragma once
// Draws frames of an Engine into an SDL_Renderer: the main camera's background, the sprite
// renderers in sorting order with the trails of playing particle systems, then every enabled
// canvas of the interface in sorting order.
//
// World: the main camera is the first enabled camera tagged "MainCamera", else the first
// enabled one (as Camera::main, but of the engine given, not of Engine::Current). Without one
// the target is cleared to black and only the interface is drawn. A sprite renderer without a
// sprite draws nothing; a sprite without a paint function is a white rectangle, tinted by the
// renderer's colour. The material float "_Cutoff" (0 to 1) fades the sprite out; "_OffsetX" and
// "_OffsetY" scroll its texture by that fraction of its size, repeated across the rectangle (in
// whole texels). A sprite whose object or a parent carries an enabled Animator is drawn in the
// nearest one's pose (Animator::Pose), moved, turned, stretched and faded about the animator's
// object; the transforms are left as they are.
//
// Particles: each playing system spawns `rate` dots per second of game time at its object's
// world position, each living `lifetime` seconds while it drifts and fades. They are drawn
// just below the sprites of the sorting order of the nearest sprite renderer on the object or
// its parents (0 without one). Stopped, destroyed or deactivated systems spawn no more; their
// dots fade out. The simulation is deterministic for a given sequence of frames.
//
// Interface: canvas objects depth first in sibling order, active objects only. Image: its
// rectangle filled with its colour, or its sprite stretched over the rectangle and tinted by
// the colour; `filled` keeps the left fillAmount of both. Text: DejaVu Sans at fontSize x the
// canvas scale, centred vertically and aligned horizontally in its rectangle, several lines
// when it holds '\n'. A child with its own enabled canvas is left to that canvas. An element
// carrying an enabled Animator is drawn with everything under it in the animator's pose (its
// scale about the element's centre, its alpha); rotation and shift are not used there. Over
// everything, a pulsing frame marks the button that has the keyboard's focus (UiInput).
//
// Sprite textures are made once per SpriteData (its paint runs then) and freed some frames
// after the sprite is gone; text textures and fonts are kept in small least-recently-used
// caches.

#include <memory>
#include <string>

struct SDL_Renderer;

namespace engine {

class Engine;

class SdlRenderer {
 public:
  // `renderer` must outlive this object: the textures made here belong to it.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws the engine's current state over the renderer's whole output (its size in pixels;
  // interface rectangles are scaled from the engine's render size to it). Does not present.
  // Particle trails advance by the engine's deltaTime.
  void Draw(Engine& engine);

  // Empty while text can be drawn; otherwise why it cannot (texts are then skipped).
  const std::string& textError() const;

  // Frees every cached texture and font; they are made again when needed. Done by itself
  // when SDL reports that the render device was reset.
  void ClearCaches();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
