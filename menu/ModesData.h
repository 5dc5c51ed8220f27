#pragma once
// The mode-selection panel's own work: its first-run hint over the Tap button and the lengths of
// the timed modes on their buttons.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace deepfin {

class ModesData : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> ioTimerText;
  engine::Ref<engine::Text> swordTimerText;
  engine::Ref<engine::GameObject> modeSelectionTut;
  // The Tap button's holder; on the first run it moves under the hint, in front of its
  // backdrop.
  engine::Ref<engine::GameObject> tapModeParent;

 protected:
  // When the panel is first shown.
  void Start() override;
};

}  // namespace deepfin
