#pragma once
// Added to each arena enemy's body: whether a camera draws the body now, and the object with
// the enemy's level indicator.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace deepfin {

class IndicatorOff : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> indicatorObj;
  bool visible = false;

 protected:
  void Start() override;
  void OnBecameVisible() override { visible = true; }
  void OnBecameInvisible() override { visible = false; }
};

}  // namespace deepfin
