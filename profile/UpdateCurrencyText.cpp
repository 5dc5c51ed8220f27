/*
 * Binds a text label to one of the profile manager's totals. Awake looks up the text and the
 * manager, and Start subscribes to the matching event and triggers it once. From then on the event
 * drives UpdateText, until OnDestroy removes the subscription.
 */
#include "profile/UpdateCurrencyText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "profile/GlobalManager.h"

namespace deepfin {
namespace {

engine::Event<int>& EventFor(GlobalManager& g, UpdateCurrencyText::CurrencyType type) {
  switch (type) {
    case UpdateCurrencyText::CurrencyType::Gems:
      return g.onGemsChange;
    case UpdateCurrencyText::CurrencyType::XP:
      return g.onXPChange;
    case UpdateCurrencyText::CurrencyType::Coins:
      break;
  }
  return g.onCoinsChange;
}

}  // namespace

void UpdateCurrencyText::Awake() {
  txt = GetComponent<engine::Text>();
  _instance = GlobalManager::Instance(engine());
}

void UpdateCurrencyText::Start() {
  GlobalManager* g = _instance.get();
  if (!g) return;
  engine::Ref<UpdateCurrencyText> self(this);
  // currencyType is public and may change later, so the event subscribed to is remembered for
  // Remove.
  subscribed_ = currencyType;
  handle_ = EventFor(*g, subscribed_).Add([self](int value) {
    if (auto* label = self.get()) label->UpdateText(value);
  });
  // Has to follow Add: the change by 0 raises the event, and with 250 coins stored the label then
  // reads 250.
  switch (currencyType) {
    case CurrencyType::Coins:
      g->SetCoins(0);
      break;
    case CurrencyType::Gems:
      g->SetGems(0);
      break;
    case CurrencyType::XP:
      g->SetXP(0);
      break;
  }
}

void UpdateCurrencyText::OnDestroy() {
  if (handle_ == 0) return;
  if (GlobalManager* g = _instance.get()) EventFor(*g, subscribed_).Remove(handle_);
  handle_ = 0;
}

void UpdateCurrencyText::UpdateText(int value) {
  if (auto* t = txt.get()) t->text = std::to_string(value);
}

}  // namespace deepfin
