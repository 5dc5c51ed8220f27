/*
 * Closing is the point of decision here: buttons and the countdown deactivate the panel or call
 * UiManager::Continue, and OnDisable then reads a flag to choose what follows. Continue sets the
 * flag of the video or second-chance panel before deactivating it; in the other order a taken
 * revive would also count as a loss.
 */
#include "match/RevivePanels.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "match/UiManager.h"

namespace deepfin {
namespace {

// Panels close during a scene unload too; only a live match decides anything then.
GameManager* LiveMatch() {
  return GameManager::instance.get();
}

}  // namespace

void RevivePanel::CloseBtn() {
  gameObject().SetActive(false);
}

void RevivePanel::OnDisable() {
  if (GameManager* gm = LiveMatch(); gm && !gm->reviveAdShown) gm->LevelFail();
}

void RevivePanelCharm::ReviveBtn() {
  if (UiManager* ui = UiManager::instance.get()) ui->Continue();
}

void RevivePanelCharm::CloseBtn() {
  gameObject().SetActive(false);
}

void RevivePanelCharm::OnDisable() {
  if (GameManager* gm = LiveMatch(); gm && !gm->revivedWithCharm) gm->LevelFail();
}

void RevivePanelFree::OnEnable() {
  // A decline from an earlier showing would otherwise turn this countdown's end into a loss.
  userClose = false;
  StartSequence(Countdown());
}

engine::Sequence RevivePanelFree::Countdown() {
  const double end = engine().time().unscaledTime + countdownSeconds;
  while (engine().time().unscaledTime < end) {
    // Rounded up, so 2.1 s left reads 3 and the last second reads 1.
    if (engine::Text* t = countdownTxt.get())
      t->text = std::to_string(static_cast<int>(std::ceil(end - engine().time().unscaledTime)));
    co_await engine::NextFrame();
  }
  gameObject().SetActive(false);
}

void RevivePanelFree::CLoseBtn() {
  // Must be set before the deactivation, because OnDisable reads it.
  userClose = true;
  gameObject().SetActive(false);
}

void RevivePanelFree::OnDisable() {
  GameManager* gm = LiveMatch();
  if (!gm) return;
  if (userClose) {
    gm->LevelFail();
  } else if (UiManager* ui = UiManager::instance.get()) {
    ui->Continue();
  }
}

}  // namespace deepfin
