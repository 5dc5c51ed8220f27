#pragma once
// The pieces of the menu scene, built by MenuPanels.cpp for MenuScene.cpp.

#include <functional>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace deepfin {

class MenuManager;
class NamePanel;

struct MenuPanels {
  engine::GameObject* settings = nullptr;
  engine::GameObject* daily = nullptr;
  engine::GameObject* wheel = nullptr;
  engine::GameObject* name = nullptr;
  NamePanel* nameManager = nullptr;
};

// Each progression panel, built hidden. The shop takes the whole menu on `canvas` (it sets
// menu.shopPanel); the others sit on `over`, the canvas above the menu.
engine::GameObject* BuildShopPanel(engine::Engine& e, engine::GameObject* canvas,
                                   MenuManager& menu);
engine::GameObject* BuildDailyPanel(engine::Engine& e, engine::GameObject* over, MenuManager& menu);
engine::GameObject* BuildWheelPanel(engine::Engine& e, engine::GameObject* over, MenuManager& menu);
engine::GameObject* BuildPassPanel(engine::Engine& e, engine::GameObject* over, MenuManager& menu);
// A panel's close button at the bottom of its box, and the box of a panel made by
// ui::MakePanel.
engine::GameObject* CloseButton(engine::Engine& e, engine::GameObject* box,
                                std::function<void()> action);
engine::GameObject* PanelBox(engine::GameObject* panel);

// The list of kept replays, hidden, on `over` (opened from the settings).
engine::GameObject* BuildReplaysPanel(engine::Engine& e, engine::GameObject* over);

// The question before the game closes (Stay or Quit), hidden, on `over`; the menu stands still
// while it is shown.
engine::GameObject* BuildQuitPanel(engine::Engine& e, engine::GameObject* over);

// The mode selection (hidden by the caller once built) on `canvas`.
engine::GameObject* BuildModeSelection(engine::Engine& e, engine::GameObject* canvas,
                                       MenuManager& menu);
// The shop on `canvas`; the settings, daily-reward, pass and name panels and the input blocker on
// `over`, a canvas drawn above it. Every panel starts hidden.
MenuPanels BuildMenuPanels(engine::Engine& e, engine::GameObject* canvas, engine::GameObject* over,
                           MenuManager& menu);

}  // namespace deepfin
