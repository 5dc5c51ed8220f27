#pragma once
// The pieces of the menu scene, built by MenuPanels.cpp for MenuScene.cpp.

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
  engine::GameObject* name = nullptr;
  NamePanel* nameManager = nullptr;
};

// The mode selection (hidden by the caller once built) on `canvas`.
engine::GameObject* BuildModeSelection(engine::Engine& e, engine::GameObject* canvas,
                                       MenuManager& menu);
// The shop on `canvas`; the settings, daily-reward, pass and name panels and the input blocker on
// `over`, a canvas drawn above it. Every panel starts hidden.
MenuPanels BuildMenuPanels(engine::Engine& e, engine::GameObject* canvas, engine::GameObject* over,
                           MenuManager& menu);

}  // namespace deepfin
