/*
 * Runs both tests on each enable, either of which can hide the object; an empty scene name skips
 * the second.
 */
#include "presentation/enabledisable.h"

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"

namespace deepfin {

void enabledisable::OnEnable() {
  if (engine().store().GetInt(name) == 0) gameObject().SetActive(false);
  if (!disableInScene.empty() && disableInScene == engine().activeSceneName())
    gameObject().SetActive(false);
}

}  // namespace deepfin
