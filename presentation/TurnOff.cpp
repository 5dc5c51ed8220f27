/*
 * Adds up unscaled frame time from each enable, so a stopped time scale doesn't delay hiding.
 */
#include "presentation/TurnOff.h"

#include "engine/core/Engine.h"

namespace deepfin {

void TurnOff::OnEnable() {
  currentTime = 0;
}

void TurnOff::Update() {
  currentTime += engine().time().unscaledDeltaTime;
  if (currentTime > time) gameObject().SetActive(false);
}

}  // namespace deepfin
