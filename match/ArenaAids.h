#pragma once
// The holder of the arena's aids in the HUD (leaderboard, minimap, danger arrows and the
// first match's how-to-play hint). On a low device it drops the minimap and the arrows, which
// work every frame, and slows the roster's looks; it shows the hint once the loading cover
// has gone.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace deepfin {

class ArenaAids : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> minimap;
  engine::Ref<engine::GameObject> dangerArrows;
  engine::Ref<engine::GameObject> howToPlay;  // hidden until the cover goes
  float lowDeviceRefreshSeconds = 0.5f;       // the roster's looks on a low device

 protected:
  void Start() override;

 private:
  engine::Sequence ShowHint();
};

}  // namespace deepfin
