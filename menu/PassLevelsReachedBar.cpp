/*
 * Shows the pass level and the progress inside it, both worked out from PassMainScript's static
 * totals.
 */
#include "menu/PassLevelsReachedBar.h"

#include <cstdint>

#include "engine/ui/Ui.h"
#include "menu/PassMainScript.h"

namespace deepfin {

void PassLevelsReachedBar::Awake() {
  const int xp = PassMainScript::PassXP();
  const int level = PassMainScript::CurrentLevel();
  const int interval = PassMainScript::levelInterval;
  // With 1200 experience and an interval of 500 the level is 3, and the bar shows (1200 - 1000) /
  // 500 = 0.4.
  if (engine::Slider* s = slider.get())
    s->SetValue(static_cast<float>(xp - (level - 1) * interval) / interval);
  if (engine::Text* t = levelTxt.get()) t->text = std::to_string(level);
  if (engine::Text* t = nextLevelTxt.get())
    t->text = std::to_string(static_cast<std::int64_t>(level) + 1);
}

}  // namespace deepfin
