#pragma once
// The moving bar of the results: a pointer sweeps back and forth over multiplier zones, and
// each zone it enters becomes the results panel's multiplier. Its clock is an animator in real
// time, so it moves while the game stands still behind the results; disabling the animator
// (the multiply button) freezes the pointer and the multiplier.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace deepfin {

class CompletePanel;

class RewardBar : public engine::Behaviour {
 public:
  engine::Ref<CompletePanel> completePanel;  // the panel it reports to

  engine::Ref<engine::Animator> animator;       // its clock; default: the one on its object
  engine::Ref<engine::RectTransform> pointer;   // moved along x across `width`, centred
  float width = 300;                            // canvas units
  float sweepSeconds = 1.2f;                    // one way across, real time
  std::vector<int> zones{2, 3, 4, 5, 4, 3, 2};  // equal widths, left to right

  // The pointer entered a zone of multiplier m: the panel's multiplier and its read-out.
  void ChangeMultiplier(int m);
  // Where the pointer is, 0 (left edge) to 1 (right edge).
  float PointerPosition() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  // After the animator's Update, so the pointer shows this frame's time.
  void LateUpdate() override;

 private:
  int zone_ = -1;
};

}  // namespace deepfin
