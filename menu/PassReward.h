#pragma once
// One reward of the pass, the daily calendar or the wheel: coins or gems by the amount, or a
// fish, crown or sword of the catalogue by its index.

#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class Engine;
class ProfileStore;
}  // namespace engine

namespace deepfin {

enum class PassRewardType : std::int32_t { Coins = 0, Gems = 1, Fish = 2, Crown = 3, Sword = 4 };

const char* PassRewardTypeName(PassRewardType t);

struct PassReward {
  PassRewardType rewardType = PassRewardType::Coins;
  int rewardAmount = 0;  // coins or gems
  int index = 0;         // catalogue index of the fish, crown or sword
  engine::Sprite icon;   // the picture on the reward's slot

  // Grants the reward without a log line: coins and gems through the profile manager (so
  // every wallet label follows), an item by its ownership key (owning it again grants nothing
  // more).
  void Grant(engine::Engine& e) const;
  // Grants it and logs "Reward Claimed " with the type's name and the amount.
  void Claim(engine::Engine& e) const;
};

}  // namespace deepfin
