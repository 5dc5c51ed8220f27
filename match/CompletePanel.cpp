#include "match/CompletePanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"

namespace deepfin {
namespace {

void AddToKey(engine::ProfileStore& s, const char* key, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(s.GetInt(key)) + amount;
  s.SetInt(key, static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max())));
}

}  // namespace

void CompletePanel::SetActive(bool active, bool hasFailed) {
  gameObject().SetActive(active);
  if (!active) return;
  opened = true;
  failed = hasFailed;
  const int xp = hasFailed ? 50 : 100;
  engine::ProfileStore& s = engine().store();
  if (GlobalManager* g = GlobalManager::Instance()) g->SetXP(xp);
  AddToKey(s, Constants::passXPPref, xp);
  AddToKey(s, hasFailed ? "GamesLost" : "GamesWon", 1);
  if (engine::Text* t = xpGainedTxt.get()) t->text = std::to_string(xp);
  if (engine::Text* t = titleTxt.get()) t->text = hasFailed ? "Match over" : "You won!";
}

}  // namespace deepfin
