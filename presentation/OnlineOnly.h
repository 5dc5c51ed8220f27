#pragma once
// Buttons that need a network (the store pages): shown only while the platform reports one,
// looked at again every `checkSeconds` of real time and whenever this object is shown. The
// buttons of their column close up over the hidden ones, keeping the column's top and spacing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace deepfin {

class OnlineOnly : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> needNetwork;
  // The column, top to bottom, as placed when built; it may hold other buttons too.
  std::vector<engine::Ref<engine::RectTransform>> column;
  float step = 52;         // canvas units between two buttons of the column
  float checkSeconds = 1;  // real time between two looks

  // Looks at the network now; true when it is reachable.
  bool Look();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float untilLook_ = 0;
  int shown_ = -1;  // the state last applied: -1 none yet
  float top_ = 0;   // the column's first place, as built
  bool hasTop_ = false;
};

}  // namespace deepfin
