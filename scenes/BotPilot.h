#pragma once
// A computer player for the player's fish. It plays through the same input a person uses (the
// stick axes, Space, mouse clicks), so a bot run exercises the real controls: in the arena it
// steers towards food and smaller fish and away from bigger ones, boosting at close prey; in
// Tap it clicks the nearest fish it can beat.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace deepfin {

class BotPilot : public engine::Behaviour {
 public:
  float sightRadius = 14;  // world units around the fish

 protected:
  void Update() override;

 private:
  void SteerArena();
  void ClickTap();
  // Answers a revive panel if one is up; true while one is.
  bool AnswerPanels();
  // Presses the button labelled `label` under `panel` through the interface.
  bool Click(engine::GameObject& panel, const std::string& label);
  std::array<engine::Collider2D*, 48> seen_{};
  bool mouseHeld_ = false;
  engine::Vec2 wander_;
  float wanderLeft_ = 0;
};

}  // namespace deepfin
