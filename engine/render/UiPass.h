#pragma once
// The interface over the world: every enabled canvas in sorting order, its objects depth first
// in sibling order, active objects only. Image: its rectangle filled with its colour, or its
// sprite stretched over the rectangle and tinted by the colour; `filled` keeps the left
// fillAmount of both. Text: DejaVu Sans at fontSize x the canvas scale, centred vertically and
// aligned horizontally in its rectangle, several lines when it holds '\n'. A child with its
// own enabled canvas is left to that canvas. An element carrying an enabled Animator is drawn
// with everything under it in the animator's pose (its scale about the element's centre, its
// alpha); rotation and shift are not used there. Over everything, a pulsing frame marks the
// button that has the keyboard's focus (UiInput). Rectangles are scaled from the engine's
// render size to the target's.

#include <memory>

#include "engine/render/DrawTarget.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Engine;

class UiPass {
 public:
  // Both caches must outlive the pass.
  UiPass(TextureCache& textures, TextCache& texts);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void Draw(Engine& engine, const DrawTarget& target);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
