#pragma once
// The end of a reveal transition: the sprite it uncovered is drawn normally again and the
// transition object goes, with `temp`. The engine has no sprite masks, so only the sorting order
// changes on the sprite.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace deepfin {

class TransitionScript : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> temp;  // destroyed with it when set

  // Called when the transition animation ends. Removals take effect at the end of the frame.
  void TransitionEnd();
};

}  // namespace deepfin
