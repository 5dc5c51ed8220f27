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

// Offers a revive for watching a video (its auto-close comes from the panel's timer).
class RevivePanel : public engine::Behaviour {
 public:
  float autoCloseSeconds = 5;  // real seconds until it closes by itself; 0 keeps it open
  void CloseBtn();
  // Stops the auto-close for this showing (a video is playing for the revive).
  void KeepOpen() { StopAllSequences(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence AutoClose();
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
