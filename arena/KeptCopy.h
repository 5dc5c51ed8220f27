#pragma once
// One copy of a template that a pool keeps to show again, and the rule every pool follows: a
// kept copy shown again starts as a fresh copy would. Kept, the copy's state as built is taken
// down; each showing after the first puts it back before the copy is switched on:
// - every object below the root active or not, at its local pose and scale, as built (the
//   root's pose and scale are the pool's to set);
// - every sprite renderer's sprite, flips, colour, sorting order and material floats as built;
// - every behaviour enabled or not as built, its ResetForReuse called and its Start due again;
// - switched on, the copy runs its hooks as a fresh copy's run at the end of its build.
// A behaviour whose hooks leave a field they changed for the next showing puts it back in
// ResetForReuse.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

class KeptCopy {
 public:
  KeptCopy() = default;
  // Takes down the state of `copy` as built: before its first frame.
  explicit KeptCopy(engine::GameObject& copy);

  engine::GameObject* get() const { return root_.get(); }
  explicit operator bool() const { return static_cast<bool>(root_); }

  // Puts the state as built back on the copy, which is off: it is ready to be placed and
  // switched on. Allocates nothing.
  void Refresh();

 private:
  struct Part {
    engine::Ref<engine::GameObject> object;
    bool active = true;
    engine::Vec3 position, scale;
    engine::Quat rotation;
  };
  struct Look {
    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Sprite sprite;
    bool flipX = false, flipY = false;
    engine::Color color;
    int sortingOrder = 0;
    std::vector<std::pair<std::string, float>> floats;
  };
  struct Switch {
    engine::Ref<engine::Behaviour> behaviour;
    bool enabled = true;
  };
  void TakeDown(engine::GameObject& o, bool isRoot);

  engine::Ref<engine::GameObject> root_;
  std::vector<Part> parts_;
  std::vector<Look> looks_;
  std::vector<Switch> switches_;
};

}  // namespace deepfin
