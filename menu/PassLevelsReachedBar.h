#pragma once
// A small read-out of the pass level: the current level and the progress inside it, towards
// the next one. Set once, when it is created; pass experience only changes in a match, and the
// menu is built anew after each.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace deepfin {

class PassMainScript;

class PassLevelsReachedBar : public engine::Behaviour {
 public:
  engine::Ref<PassMainScript> passScript;  // the pass panel it reports on (may be unset)
  engine::Ref<engine::Slider> slider;      // (experience - (level - 1) x 500) / 500
  engine::Ref<engine::Text> levelTxt;      // the current level
  engine::Ref<engine::Text> nextLevelTxt;  // the level after it

 protected:
  void Awake() override;
};

}  // namespace deepfin
