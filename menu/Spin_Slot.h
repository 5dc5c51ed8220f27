#pragma once
// One slot of the prize wheel: the reward it pays and the parts of the disc that show it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menu/PassReward.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace deepfin {

class Spin_Slot : public engine::Behaviour {
 public:
  PassReward reward;
  engine::Ref<engine::Text> rewardAmount;  // the amount in decimal, also for a single item
  engine::Ref<engine::Image> rewardImage;  // shows reward.icon

 protected:
  // Shown on every activation as well as at the start, so the first frame on screen already
  // carries the reward.
  void OnEnable() override { Show(); }
  void Start() override { Show(); }

 private:
  void Show();
};

}  // namespace deepfin
