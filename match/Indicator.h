#pragma once
// On an enemy's level label: green when the player can eat it, red when it can eat the player.
// Colour is not the only cue: a dangerous fish's level is also framed by warning marks. The
// bonus fish reads "x2", what it does to the fish that meets it. Written in drawn frames only,
// for the levels as they are then.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class EnemyStat;

class Indicator : public engine::Behaviour {
 public:
  static constexpr const char* kBonusLabel = "x2";  // the bonus fish's label, for its level
  engine::Ref<engine::Text> lvlTxt;                 // the first text among its children
  engine::Ref<EnemyStat> enemyStat;                 // the enemy among its parents

 protected:
  void Start() override;
  void PresentUpdate() override;

 private:
  // The level and edibility the label was last written for, and what was written: the text is
  // worked out again only when one of them changes or someone else wrote the label since.
  std::string written_;
  float writtenLevel_ = 0;
  bool writtenEdible_ = false;
  bool hasWritten_ = false;

  // Whether `text` is what was last written.
  bool LabelShows(const std::string& text) const;
};

}  // namespace deepfin
