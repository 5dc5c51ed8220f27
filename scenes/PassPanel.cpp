// The holiday pass: a free and a gold track of rewards by pass level.
#include "engine/core/Engine.h"
#include "menu/MenuManager.h"
#include "scenes/MenuParts.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

engine::GameObject* BuildPassPanel(engine::Engine& e, engine::GameObject* over, MenuManager& menu) {
  engine::GameObject* pass = ui::MakePanel(e, over, "PassPanel", "Holiday pass");
  MenuManager* m = &menu;
  CloseButton(e, PanelBox(pass), [m] { m->Back(); });
  return pass;
}

}  // namespace deepfin
