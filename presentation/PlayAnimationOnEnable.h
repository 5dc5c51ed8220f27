#pragma once
// Plays a named animation each time its object is shown, after `delay` game seconds (a delay of
// 0 plays on the next frame). The engine has one animation player, the Animator: `isLegacy`
// only selects which of the two fields is taken from the object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace deepfin {

class PlayAnimationOnEnable : public engine::Behaviour {
 public:
  // Room for its sequence from the start, so the first showing of its panel allocates none.
  PlayAnimationOnEnable() { ReserveSequences(1); }
  bool isLegacy = false;
  float delay = 0;  // game seconds
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Animator> _animation;  // the legacy player, when isLegacy
  std::string _animationName;
  bool once = false;  // play at the first showing only
  bool alreadyPlayed = false;

  // The animator plays `name` at once.
  void PlayAnimation(const std::string& name);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence PlayLater();
};

}  // namespace deepfin
