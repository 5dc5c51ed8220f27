#pragma once
// A computer player for the player's fish. It plays through the same input a person uses (the
// stick axes, Space, mouse clicks, or the on-screen stick under the phone controls), so a bot
// run exercises the real controls: in the IO arenas it steers towards food and smaller fish
// and away from bigger ones, boosting at close prey; in the sword arenas it keeps out of the
// way of blades and strikes at flanks; in Tap it clicks the nearest fish it can beat. It
// declines the consent form if it is still up.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Collider2D;
class GameObject;
}  // namespace engine

namespace deepfin {

class BotPilot : public engine::Behaviour {
 public:
  float sightRadius = 14;  // world units around the fish

 protected:
  void Start() override;
  void Update() override;

 private:
  // IO: towards food and smaller fish, away from bigger ones, boosting at close prey.
  void SteerArena();
  // Sword: out of the line of any blade aimed at it, at the flanks and tails of the others,
  // boosting in when lined up.
  void SteerSword();
  // A heading towards a random point of the arena, drawn anew every 3 s.
  engine::Vec2 Wander(engine::Vec2 pos);
  void ClickTap();
  // Steers by the stick axes and Space, or, on the phone controls, by the on-screen stick.
  void Steer(engine::Vec2 direction, bool boost);
  bool PanelShown() const;
  // Answers a revive panel if one is up; true while one is.
  bool AnswerPanels();
  // Presses the button labelled `label` under `panel` through the interface.
  bool Click(engine::GameObject& panel, const std::string& label);
  std::array<engine::Collider2D*, 48> seen_{};
  // The buttons of a panel being answered, in a list kept from one answer to the next.
  std::vector<engine::Button*> buttons_;
  bool mouseHeld_ = false;  // a click, released next frame
  bool stickHeld_ = false;  // the on-screen stick, held while steering
  engine::Vec2 wander_;
  float wanderLeft_ = 0;
};

}  // namespace deepfin
