#include "match/FailPanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"

namespace deepfin {
namespace {

constexpr int kLossXP = 50;

void FailAddToKey(engine::ProfileStore& s, const char* key, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(s.GetInt(key)) + amount;
  s.SetInt(key, static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max())));
}

}  // namespace

void FailPanel::Start() {
  paid_ = true;
  if (engine::Text* t = xpGainedTxt.get()) t->text = std::to_string(kLossXP);
  if (GlobalManager* g = GlobalManager::Instance(engine())) g->SetXP(kLossXP);
  engine::ProfileStore& s = engine().store();
  FailAddToKey(s, Constants::passXPPref, kLossXP);
  FailAddToKey(s, Constants::gamesLostPref, 1);
}

}  // namespace deepfin
