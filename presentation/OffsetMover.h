#pragma once
// Scrolls the texture of its sprite (a scrolling background) by a steady speed in game time.
// The offset is kept in the material floats "_OffsetX" and "_OffsetY", wrapped into [0, 1): the
// texture repeats every unit, and an offset that grew for hours would lose float precision.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace deepfin {

class OffsetMover : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> mat;
  float offsetX = 0;  // texture units per game second
  float offsetY = 0;

  engine::Vec2 offset() const { return offset_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();
  engine::Vec2 offset_;
};

}  // namespace deepfin
