#pragma once
// Grows an image's fill towards a target in real time, so it also runs while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace deepfin {

class FillSmoothly : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> imgToFill;
  float target = 0;
  float speed = 1;  // fill per real second
  // Set when the app regains focus: the next frame adds nothing, since its real time counts the
  // time spent away.
  bool skipFrame = false;

 protected:
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace deepfin
