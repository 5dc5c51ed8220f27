/*
 * Copies the reward's amount and icon onto whichever of the two widgets are set.
 */
#include "menu/Spin_Slot.h"

#include <string>

#include "engine/ui/Ui.h"

namespace deepfin {

void Spin_Slot::Show() {
  if (engine::Text* t = rewardAmount.get()) t->text = std::to_string(reward.rewardAmount);
  if (engine::Image* i = rewardImage.get()) i->sprite = reward.icon;
}

}  // namespace deepfin
