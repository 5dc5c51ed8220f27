#pragma once
// Draws frames of an Engine into an SDL_Renderer: the world pass (the main camera's view, with
// the engine's particles) and then the interface pass. It only draws: the pictures come from a
// texture cache and a text cache (over a font cache), all owned here and freed with it; the
// particles are moved by the engine's frame.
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
