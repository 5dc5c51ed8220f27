#pragma once
// From its first frame: waits, fades its sprite to transparent over `lifeTime`, then destroys its
// object (game time). Runs once per object: deactivation stops it for good. An object kept for
// reuse is switched off instead, before the next frame is drawn, as a destroyed one would be gone.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace deepfin {

class FadeAndDestroy : public engine::Behaviour {
 public:
  float initialWait = 0;  // game seconds before the fade
  float lifeTime = 1;     // game seconds of the fade
  // The sprite renderer on the same object when left unset.
  engine::Ref<engine::SpriteRenderer> spriteToFade;
  // Set by a pool that shows the object again: switched off at the end, not destroyed.
  bool keepForReuse = false;

 protected:
  void Start() override;

 private:
  engine::Sequence Fade();
  // What Start found to fade: spriteToFade, or the renderer on the same object. The field set
  // from outside stays as it was, so a kept object shown again finds it as built.
  engine::Ref<engine::SpriteRenderer> fading_;
};

}  // namespace deepfin
