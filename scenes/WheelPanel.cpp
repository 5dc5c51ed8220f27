// The prize wheel: a free spin a day, more for a video.
#include "engine/core/Engine.h"
#include "menu/MenuManager.h"
#include "menu/SpinningWheel.h"
#include "scenes/MenuParts.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

engine::GameObject* BuildWheelPanel(engine::Engine& e, engine::GameObject* over,
                                    MenuManager& menu) {
  engine::GameObject* wheel = ui::MakePanel(e, over, "WheelPanel", "Prize wheel");
  menu.spinWheel = wheel->AddComponent<SpinningWheel>();
  CloseButton(e, PanelBox(wheel), [wheel] { wheel->SetActive(false); });
  return wheel;
}

}  // namespace deepfin
