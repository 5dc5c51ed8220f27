#pragma once
// The three revive panels. Each runs its step when its panel becomes inactive, however it
// closed: the video panel and the second-chance panel lose the match unless their revive was
// taken; the free panel revives by itself when its countdown ends, unless the player declined.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

// Offers a revive for watching a video. The panel closes by itself through the
// DestroyAfterSomeTime beside it, which the video button switches off while the video plays.
class RevivePanel : public engine::Behaviour {
 public:
  void CloseBtn();

 protected:
  void OnDisable() override;
};

// The second chance: a revive button (UiManager::Continue) and a close control.
class RevivePanelCharm : public engine::Behaviour {
 public:
  void ReviveBtn();
  void CloseBtn();

 protected:
  void OnDisable() override;
};

// The free revive of an early death: revives when its countdown ends, unless declined.
class RevivePanelFree : public engine::Behaviour {
 public:
  bool userClose = false;
  float countdownSeconds = 3;  // real seconds
  engine::Ref<engine::Text> countdownTxt;
  void CLoseBtn();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence Countdown();
};

}  // namespace deepfin
