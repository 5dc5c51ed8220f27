#include "scenes/WheelRewards.h"

namespace deepfin {

const std::vector<WheelSlot>& WheelSlots() {
  using engine::Color;
  using T = PassRewardType;
  // Items are catalogue indices (the last crown and the last sword); an item already owned
  // pays the coins of menu/DuplicateCoins.h instead.
  static const std::vector<WheelSlot> slots = {
      {{T::Coins, 100, 0, nullptr}, Color::FromRgba8(38, 120, 200)},
      {{T::Gems, 5, 0, nullptr}, Color::FromRgba8(120, 70, 190)},
      {{T::Coins, 250, 0, nullptr}, Color::FromRgba8(20, 150, 140)},
      {{T::Sword, 1, 7, nullptr}, Color::FromRgba8(200, 70, 60)},
      {{T::Coins, 500, 0, nullptr}, Color::FromRgba8(38, 120, 200)},
      {{T::Gems, 15, 0, nullptr}, Color::FromRgba8(120, 70, 190)},
      {{T::Coins, 750, 0, nullptr}, Color::FromRgba8(20, 150, 140)},
      {{T::Crown, 1, 7, nullptr}, Color::FromRgba8(215, 130, 30)},
  };
  return slots;
}

}  // namespace deepfin
