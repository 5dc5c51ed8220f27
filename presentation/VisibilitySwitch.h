#pragma once
// Runs the animator on its object only while its sprite is seen by a camera.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace deepfin {

class VisibilitySwitch : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;

 protected:
  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  void Switch(bool on);
};

}  // namespace deepfin
