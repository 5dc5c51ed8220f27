#pragma once
// The arena's on-screen stick, fixed in place: it sits on an object with a RectTransform (the
// base); its `handle`, a child RectTransform, follows the pointer within the base's radius.
// Horizontal and Vertical are the handle's offset from the centre divided by that radius,
// kept within the unit circle, zero inside the dead zone and after the pointer is released.
// The first touch of a match hides the IO tutorial and starts the match clock; every touch
// sets the player's fish swimming.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace deepfin {

class FixedJoystick : public engine::Behaviour, public engine::PointerHandler {
 public:
  engine::Ref<engine::RectTransform> handle;
  float handleRange = 1;       // how far the handle may travel, in base radii
  float deadZone = 0.05f;      // input lengths below this read as zero
  bool firstTimeWork = false;  // the first touch has been handled

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  engine::Vec2 Direction() const { return input_; }

  // The first touch of the match (once): hides the IO tutorial and starts the clock.
  void FirstTouch();

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Release();
  engine::Vec2 input_;
};

}  // namespace deepfin
