#pragma once
// The loading cover shown over scene changes and mode-changing videos. It sits on an object that
// survives scene loads (next to the ad service, which holds it as `gameplayLoading`); the match
// set-up waits while it is shown. Shown, it hides itself after `hideAfterSeconds` of real time,
// which stands in for the end of its fade, so nothing waits on it for ever.

#include "engine/core/Component.h"

namespace deepfin {

class LoadingGameplay : public engine::Behaviour {
 public:
  // Real seconds the cover stays up once shown; the time scale may be 0 during a change.
  float hideAfterSeconds = 1.0f;

  // Shows (true) or hides (false) the cover.
  void SetActive(bool state);
  void DeActivate();
  // Shown and active in the hierarchy.
  bool shown() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence HideLater();
};

}  // namespace deepfin
