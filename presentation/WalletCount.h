#pragma once
// On a wallet label, after its UpdateCurrencyText: when the coins or gems go up, the label
// counts up to the new amount over about a second of game time (ChangeTextSmoothly) instead of
// jumping there; a drop shows at once. A rise during a count goes on from what is shown.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "profile/UpdateCurrencyText.h"

namespace deepfin {

class GlobalManager;

class WalletCount : public engine::Behaviour {
 public:
  UpdateCurrencyText::CurrencyType currencyType = UpdateCurrencyText::CurrencyType::Coins;

 protected:
  // Subscribes after the label's UpdateCurrencyText (built before it), so each change reaches
  // this second and the count starts from the amount before it.
  void Start() override;
  void OnDestroy() override;

 private:
  void Changed(int value);
  engine::Ref<GlobalManager> manager_;
  std::uint64_t handle_ = 0;
  int last_ = 0;  // the amount the label ends on
};

}  // namespace deepfin
