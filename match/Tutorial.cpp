/*
 * Waits out the first hint, records the tutorial as done and swaps the hints, leaving the second
 * one's removal to the engine's queue because this object is inactive by then.
 */
#include "match/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "match/UiManager.h"
#include "profile/Constants.h"

namespace deepfin {

void Tutorial::OnEnable() {
  StartSequence(SecondTutOn());
}

engine::Sequence Tutorial::SecondTutOn() {
  co_await engine::WaitSeconds(3);
  co_await DelayTutOn();
}

engine::Sequence Tutorial::DelayTutOn() {
  // Stored before the lookup, so the tutorial counts as done even when there is no second hint to
  // show.
  engine().store().SetInt(Constants::levelsTutPref, 1);
  UiManager* ui = UiManager::instance.get();
  if (engine::GameObject* second = ui ? ui->levelsTut_2.get() : nullptr) {
    // The second hint lives beside the first, so it outlasts it.
    second->SetActive(true);
    engine::Ref<engine::GameObject> keep = second;
    // Bound to the second hint's lifetime and not to this component's.
    engine().queue().PostDelayed(
        engine().time().unscaledTime, secondHintSeconds, [keep] { engine::SetActive(keep, false); },
        engine::LifetimeOf(second));
  }
  gameObject().SetActive(false);
  co_return;
}

}  // namespace deepfin
