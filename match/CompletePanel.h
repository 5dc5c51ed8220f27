#pragma once
// The results panel. For now it opens, records how the match ended and counts it in the
// profile; the coin payout and the multiplier come with the full results.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class CompletePanel : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> xpGainedTxt;
  engine::Ref<engine::Text> titleTxt;  // says whether the match was won
  bool opened = false;
  bool failed = false;
  // Opens (active) or closes the panel; hasFailed picks the failed state. Opening counts the
  // match: a loss gives 50 experience and pass experience and one more "GamesLost", a win 100
  // and one more "GamesWon". Closing counts nothing.
  void SetActive(bool active, bool hasFailed);
};

}  // namespace deepfin
