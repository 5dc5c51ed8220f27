#pragma once
// An orthographic camera looking down the view axis (z) at its transform's position.
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right; screen
// coordinates are pixels of the render target, origin bottom left.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
 public:
  float orthographicSize = 5;  // half the view height, world units
  Color backgroundColor = Color::FromRgba8(14, 60, 110);

  // Width / height of the render target.
  float aspect() const;
  float pixelWidth() const;
  float pixelHeight() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  // The first enabled camera of `engine` tagged "MainCamera", else any enabled camera of it,
  // else nullptr.
  static Camera* main(Engine& engine);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
