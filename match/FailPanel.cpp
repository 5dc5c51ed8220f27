/*
 * Counts a lost match once, as the panel starts, adding the same 50 points to player and pass
 * experience.
 */
#include "match/FailPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/StoredValues.h"

namespace deepfin {
namespace {

constexpr int kLossXP = 50;

}  // namespace

void FailPanel::Start() {
  paid_ = true;
  if (engine::Text* t = xpGainedTxt.get()) t->text = std::to_string(kLossXP);
  // Without a GlobalManager this part is skipped, but the stored counts below are still written.
  if (GlobalManager* g = GlobalManager::Instance(engine())) g->SetXP(kLossXP);
  engine::ProfileStore& s = engine().store();
  AddToStoredInt(s, Constants::passXPPref, kLossXP);
  AddToStoredInt(s, Constants::gamesLostPref, 1);
}

}  // namespace deepfin
