/*
 * Waits out the loading cover, lowers the image's alpha by unscaled time, then hands over to
 * TransitionScript or, without one, destroys the object.
 */
#include "presentation/SceneFade.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "presentation/TransitionScript.h"
#include "services/AdsManager.h"

namespace deepfin {

void SceneFade::Start() {
  StartSequence(Fade());
}

engine::Sequence SceneFade::Fade() {
  // Behind the cover nothing shows yet: the fade starts as it lifts.
  co_await engine::WaitUntil([] { return !AdsManager::LoadingCoverShown(); });
  engine::Image* veil = GetComponent<engine::Image>();
  const float from = veil ? veil->color.a : 0;
  // With `seconds` 0.35, t = 0.07 leaves 80% of the starting alpha; at zero the loop is skipped,
  // so nothing divides by it.
  for (float t = 0; t < seconds; t += engine().time().unscaledDeltaTime) {
    if (veil) veil->color.a = from * (1 - t / seconds);
    co_await engine::NextFrame();
  }
  if (auto* end = GetComponent<TransitionScript>())
    end->TransitionEnd();
  else
    engine().Destroy(&gameObject());
}

}  // namespace deepfin
