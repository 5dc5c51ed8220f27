#pragma once
// Dissolves its sprite through the material float "_Cutoff" (0 whole, 1 gone) each time it is
// shown, in game time. Disappearing, the object is destroyed at the end; appearing, this
// behaviour switches itself off at the end. At the default speed a dissolve takes about 2 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace deepfin {

class Wenx_DissolveOverTime : public engine::Behaviour {
 public:
  static constexpr float kDefaultSpeed = 0.5f;
  // The material float it drives.
  static constexpr const char* kCutoffFloat = "_Cutoff";

  bool disappear = false;
  // Cutoff change per game second. Not above 0 would never finish: the default is used instead.
  float speed = kDefaultSpeed;
  engine::Ref<engine::SpriteRenderer> mat;  // the sprite renderer on the same object
  float t = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence Dissolve();
};

}  // namespace deepfin
