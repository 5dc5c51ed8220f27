// The daily rewards: seven days of gifts.
#include "engine/core/Engine.h"
#include "menu/DailyRewardManager.h"
#include "menu/MenuManager.h"
#include "scenes/MenuParts.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

engine::GameObject* BuildDailyPanel(engine::Engine& e, engine::GameObject* over,
                                    MenuManager& /*menu*/) {
  engine::GameObject* daily = ui::MakePanel(e, over, "DailyRewardPanel", "Daily rewards");
  daily->AddComponent<DailyRewardManager>();
  CloseButton(e, PanelBox(daily), [daily] { daily->SetActive(false); });
  return daily;
}

}  // namespace deepfin
