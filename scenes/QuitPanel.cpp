// The question asked before the game closes from the menu.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "presentation/TimeStopOnEnable.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

// Builds the panel under `over` and returns it, leaving it to the caller to decide when it is
// shown.
engine::GameObject* BuildQuitPanel(engine::Engine& e, engine::GameObject* over) {
  using engine::Color;
  engine::GameObject* panel = ui::MakePanel(e, over, "QuitPanel", "Leave the game?");
  engine::GameObject* box = PanelBox(panel);
  ui::MakeText(e, box, "Saved", ui::kCenter, {0, 12}, {320, 30}, "Everything you won is kept.", 18,
               Color::FromRgba8(200, 225, 245));
  // The menu holds still while it asks.
  panel->AddComponent<TimeStopOnEnable>();
  auto* stay = ui::MakeButton(e, box, "Stay", ui::kCenter, {-85, -52}, {150, 48}, "Stay",
                              Color::FromRgba8(40, 160, 90, 240));
  // Only hides the panel. The object and its buttons remain, so the same panel can be shown again
  // without being rebuilt.
  stay->gameObject().AddComponent<ClickAction>()->action = [panel] { panel->SetActive(false); };
  auto* quit = ui::MakeButton(e, box, "Quit", ui::kCenter, {85, -52}, {150, 48}, "Quit",
                              Color::FromRgba8(170, 60, 60, 240));
  // Holds the engine by reference, so the engine must outlive the button.
  quit->gameObject().AddComponent<ClickAction>()->action = [&e] { e.Quit(); };
  return panel;
}

}  // namespace deepfin
