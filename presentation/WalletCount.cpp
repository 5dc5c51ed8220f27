#include "presentation/WalletCount.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "presentation/ChangeTextSmoothly.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/StoredValues.h"

namespace deepfin {
namespace {

// Null for a value outside the three listed kinds, which both callers take as nothing to subscribe
// to or remove.
engine::Event<int>* WalletEvent(GlobalManager& g, UpdateCurrencyText::CurrencyType type) {
  switch (type) {
    case UpdateCurrencyText::CurrencyType::Coins:
      return &g.onCoinsChange;
    case UpdateCurrencyText::CurrencyType::Gems:
      return &g.onGemsChange;
    case UpdateCurrencyText::CurrencyType::XP:
      return &g.onXPChange;
  }
  return nullptr;
}

const char* WalletKey(UpdateCurrencyText::CurrencyType type) {
  switch (type) {
    case UpdateCurrencyText::CurrencyType::Coins:
      return Constants::coinsPref;
    case UpdateCurrencyText::CurrencyType::Gems:
      return Constants::gemsPref;
    case UpdateCurrencyText::CurrencyType::XP:
      return Constants::xpPref;
  }
  return Constants::coinsPref;
}

}  // namespace

void WalletCount::Start() {
  last_ = ReadStoredInt(engine().store(), WalletKey(currencyType));
  manager_ = GlobalManager::Instance(engine());
  GlobalManager* g = manager_.get();
  engine::Event<int>* event = g ? WalletEvent(*g, currencyType) : nullptr;
  if (!event) return;
  engine::Ref<WalletCount> self(this);
  handle_ = event->Add([self](int value) {
    if (WalletCount* w = self.get()) w->Changed(value);
  });
}

void WalletCount::OnDestroy() {
  GlobalManager* g = manager_.get();
  if (engine::Event<int>* event = g && handle_ ? WalletEvent(*g, currencyType) : nullptr)
    event->Remove(handle_);
  handle_ = 0;
}

void WalletCount::Changed(int value) {
  // Where a running count stands now: the next one goes on from there.
  int from = last_;
  if (auto* running = GetComponent<ChangeTextSmoothly>()) {
    from = static_cast<int>(running->Current());  // between two ints, so an int
    engine().DestroyImmediate(running);
  }
  last_ = value;
  if (value <= from) return;  // a drop, or nothing to count: the label already reads it
  auto* count = gameObject().AddComponent<ChangeTextSmoothly>();
  count->startingValue = from;
  count->finalValue = value;
  // The count writes from its first frame on; until then the label reads where it starts.
  if (auto* t = GetComponent<engine::Text>()) t->text = std::to_string(from);
}

}  // namespace deepfin
