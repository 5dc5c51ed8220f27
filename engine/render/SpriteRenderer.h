#pragma once
// Draws a sprite at its object's transform. Higher sorting orders draw on top.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour {
 public:
  // The fields the visibility pass reads every frame come first, together, so checking a
  // renderer at rest touches as little memory as it can.
  Sprite sprite;
  bool flipX = false;
  bool flipY = false;

 private:
  friend class RenderWorld;
  bool visible_ = false;
  // Asked whether it is visible: followed by the visibility pass from then on.
  bool asked_ = false;
  // The visibility pass's box, kept while the transform, sprite and flips stay the same.
  bool boundsFlipX_ = false, boundsFlipY_ = false;
  std::uint64_t boundsVersion_ = 0;
  const SpriteData* boundsSprite_ = nullptr;
  float bounds_[4] = {0, 0, 0, 0};

 public:
  Color color;
  int sortingOrder = 0;
  // Material parameters such as "_Cutoff" for a dissolve; the renderer reads the ones it knows.
  std::map<std::string, float, std::less<>> materialFloats;

  void SetFloat(const std::string& name, float v) { materialFloats[name] = v; }
  float GetFloat(const std::string& name) const {
    auto it = materialFloats.find(name);
    return it == materialFloats.end() ? 0.0f : it->second;
  }
  // Whether a camera saw it in the last visibility pass. The pass follows only the renderers
  // of objects that hear of visibility and those asked this; the first answer for another
  // one is worked out from its box now and the views of the last pass.
  bool isVisible() const;
  // World-space half extents of the drawn rectangle (axis-aligned, rotation ignored).
  Vec2 HalfExtents() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Its place in the render world's list while enabled, else -1; its place in the list of
  // those the visibility pass follows, else -1; and when it was enabled, counted by the world.
  std::ptrdiff_t registryIndex_ = -1;
  std::ptrdiff_t watchIndex_ = -1;
  std::uint64_t enabledAt_ = 0;
};

}  // namespace engine
