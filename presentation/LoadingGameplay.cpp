/*
 * Starts a hide timer when the cover is enabled and drops it on disable, so a new showing begins a
 * fresh wait.
 */
#include "presentation/LoadingGameplay.h"

#include "engine/core/GameObject.h"

namespace deepfin {

void LoadingGameplay::SetActive(bool state) {
  gameObject().SetActive(state);
}

void LoadingGameplay::DeActivate() {
  SetActive(false);
}

bool LoadingGameplay::shown() const {
  return gameObject().activeInHierarchy();
}

void LoadingGameplay::OnEnable() {
  StartSequence(HideLater());
}

void LoadingGameplay::OnDisable() {
  // Switching off only the behaviour would otherwise leave the old wait running, to cut a later
  // showing short.
  StopAllSequences();
}

engine::Sequence LoadingGameplay::HideLater() {
  co_await engine::WaitRealSeconds(hideAfterSeconds);
  DeActivate();
}

}  // namespace deepfin
