#pragma once
// On the drawn body of the Tap boss: the boss's sound, once, the first time a camera sees it
// (in the opening preview, or when the player's way along the grid brings it into view).

#include "engine/core/Component.h"

namespace deepfin {

class BossRoar : public engine::Behaviour {
 public:
  bool roared() const { return roared_; }

 protected:
  void OnBecameVisible() override;

 private:
  bool roared_ = false;
};

}  // namespace deepfin
