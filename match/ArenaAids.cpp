/*
 * Start trims the HUD and slows the roster once, then starts a sequence that yields frame by frame
 * while the loading cover is up and only afterwards reveals the hint.
 */
#include "match/ArenaAids.h"

#include "engine/core/GameObject.h"
#include "match/ArenaRoster.h"
#include "services/AdsManager.h"

namespace deepfin {

void ArenaAids::Start() {
  if (AdsManager::deviceCaliber == DeviceCaliber::lowDevice) {
    engine::SetActive(minimap, false);
    engine::SetActive(dangerArrows, false);
    if (ArenaRoster* roster = ArenaRoster::instance.get())
      roster->refreshSeconds = lowDeviceRefreshSeconds;
  }
  StartSequence(ShowHint());
}

engine::Sequence ArenaAids::ShowHint() {
  while (AdsManager::LoadingCoverShown()) co_await engine::NextFrame();
  engine::SetActive(howToPlay, true);
}

}  // namespace deepfin
