#pragma once
// The loss panel of the Tap mode: on its first frame it counts the loss and pays the
// experience of a lost match.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class FailPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> xpGainedTxt;

  // The loss has been counted.
  bool paid() const { return paid_; }

 protected:
  // "XP" +50, "HolidayPassXP" +50, "GamesLost" +1; the panel's first frame only.
  void Start() override;

 private:
  bool paid_ = false;
};

}  // namespace deepfin
