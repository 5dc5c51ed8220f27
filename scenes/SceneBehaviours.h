#pragma once
// Small behaviours the scenes are assembled with.

#include <functional>
#include <string>

#include "arena/CameraFollow.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {
class Slider;
class Image;
class Text;
class SpriteRenderer;
}  // namespace engine

namespace deepfin {

class TimerIO;

// Keeps its object inside the arena rectangle, so the player cannot swim out of the world.
class ArenaBounds : public engine::Behaviour {
 public:
  float margin = 1;  // world units inside the edges

 protected:
  void LateUpdate() override;
};

// Shows a slider's value as the fill of an image.
class SliderFill : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Image> fill;

 protected:
  void LateUpdate() override;
};

// Runs `action` when `key` goes down, unless a behaviour that ran earlier in the frame took that
// press (see Input::TakeKeyDown); nothing while a rewarded video is pending.
class KeyAction : public engine::Behaviour {
 public:
  engine::Key key = engine::Key::Escape;
  std::function<void()> action;

 protected:
  void Update() override;
};

// Runs `action` when the button on the same object is clicked.
class ClickAction : public engine::Behaviour {
 public:
  std::function<void()> action;

 protected:
  void Awake() override;
};

}  // namespace deepfin

namespace deepfin {

// Brings extra fish into an arena at the start of a match (the magnet bonus fish), one every
// 0.1 s (or all at once), each placed off screen; they are recycled like the enemies when they
// die.
class ArenaSpawner : public engine::Behaviour {
 public:
  engine::Template enemy;
  int count = 10;
  bool allAtOnce = false;  // a stress arena places them all in the first frame, as its enemies

 protected:
  void Start() override;

 private:
  engine::Sequence Spawn();
};

}  // namespace deepfin

namespace deepfin {

// Bubbles drifting up through the view, recycled around the camera: depth for open water.
class AmbientBubbles : public engine::Behaviour {
 public:
  int count = 28;
  engine::Sprite bubble;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Place(engine::GameObject& b, bool anywhere);
  std::vector<engine::Ref<engine::GameObject>> bubbles_;
};

}  // namespace deepfin

namespace deepfin {

// Carries a layer of scenery along with the main camera by a fraction of the camera's travel,
// each axis on its own: 0 leaves it with the world, 1 keeps it fixed on screen. A far layer
// (near 1) drifts by slower than the play field. Where the object stands when it starts is its
// place with the camera at the world origin. It runs after every behaviour of the default
// order, the camera's follower included, so it never trails the camera by a frame.
class ParallaxLayer : public engine::Behaviour {
 public:
  static constexpr int kExecutionOrder = kReadsCameraOrder;
  engine::Vec2 factor{0.5f, 0.5f};

 protected:
  void Awake() override { SetExecutionOrder(kExecutionOrder); }
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vec3 anchor_;
};

}  // namespace deepfin

namespace deepfin {

// Runs `action` once, on its first frame (after every object of the scene has woken).
class StartAction : public engine::Behaviour {
 public:
  std::function<void()> action;

 protected:
  void Start() override {
    if (action) action();
  }
};

}  // namespace deepfin

namespace deepfin {

// Runs `action` every time its object becomes active.
class EnableAction : public engine::Behaviour {
 public:
  std::function<void()> action;

 protected:
  void OnEnable() override {
    if (action) action();
  }
};

}  // namespace deepfin
