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

namespace deepfin {
namespace {

std::string Seconds(const engine::ProfileStore& s, const char* key, int base) {
  const std::int64_t total = static_cast<std::int64_t>(s.GetInt(key)) + base;
  return std::to_string(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

}  // namespace

void ModesData::Start() {
  engine::ProfileStore& s = engine().store();
  if (s.GetInt("ModeSelectionTut") == 0) {
    engine::GameObject* hint = modeSelectionTut.get();
    engine::GameObject* tap = tapModeParent.get();
    if (hint) {
      hint->SetActive(true);
      if (tap) {
        tap->transform().SetParent(&hint->transform(), true);
        tap->transform().SetSiblingIndex(0);
      }
    }
    s.SetInt("ModeSelectionTut", 1);
  }
  if (engine::Text* t = ioTimerText.get()) t->text = Seconds(s, "IOTime", Constants::ioBaseTime);
  if (engine::Text* t = swordTimerText.get())
    t->text = Seconds(s, "SwordTime", Constants::swordBaseTime);
}

}  // namespace deepfin
