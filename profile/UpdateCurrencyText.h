#pragma once
// A label that shows the coins, gems or experience and follows every change of that value.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class GlobalManager;

class UpdateCurrencyText : public engine::Behaviour {
 public:
  enum class CurrencyType : std::int32_t { Coins = 0, Gems = 1, XP = 2 };

  CurrencyType currencyType = CurrencyType::Coins;
  engine::Ref<engine::Text> txt;
  engine::Ref<GlobalManager> _instance;

  // Shows `value` as plain decimal digits (leading minus sign, no grouping).
  void UpdateText(int value);

 protected:
  void Awake() override;
  // Subscribes, then changes the value by 0 so every label on that value shows it.
  void Start() override;
  // Unsubscribes unless the profile manager is already gone.
  void OnDestroy() override;

 private:
  std::uint64_t handle_ = 0;
  CurrencyType subscribed_ = CurrencyType::Coins;  // the event handle_ belongs to
};

}  // namespace deepfin
