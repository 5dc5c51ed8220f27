/*
 * Fills the length labels of the two timed modes and, on a profile's first visit, shows the hint
 * with the Tap button moved under it.
 */
#include "menu/ModesData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"

namespace deepfin {

void ModesData::Start() {
  engine::ProfileStore& s = engine().store();
  if (s.GetInt(Constants::modeSelectionTutPref) == 0) {
    engine::GameObject* hint = modeSelectionTut.get();
    engine::GameObject* tap = tapModeParent.get();
    if (hint) {
      hint->SetActive(true);
      if (tap) {
        tap->transform().SetParent(&hint->transform(), true);
        // Makes the button the first of the hint's children, so the others come after it.
        tap->transform().SetSiblingIndex(0);
      }
    }
    // Stored even when the hint is unset, so the first visit counts either way.
    s.SetInt(Constants::modeSelectionTutPref, 1);
  }
  if (engine::Text* t = ioTimerText.get()) t->text = std::to_string(TimedModeSeconds(s, false));
  if (engine::Text* t = swordTimerText.get()) t->text = std::to_string(TimedModeSeconds(s, true));
}

}  // namespace deepfin
