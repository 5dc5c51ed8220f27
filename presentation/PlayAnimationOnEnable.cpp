/*
 * Showing the object picks up its animator and starts a delayed play, which hiding the object
 * cancels.
 */
#include "presentation/PlayAnimationOnEnable.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

namespace deepfin {

void PlayAnimationOnEnable::PlayAnimation(const std::string& name) {
  if (engine::Animator* a = _animator.get())
    a->Play(name);
  else
    spdlog::warn("{}: no animator to play {}", gameObject().name(), name);
}

void PlayAnimationOnEnable::OnEnable() {
  if (isLegacy)
    _animation = GetComponent<engine::Animator>();
  else
    _animator = GetComponent<engine::Animator>();
  StartSequence(PlayLater());
}

void PlayAnimationOnEnable::OnDisable() {
  // Switched off and on again, a pending play would otherwise run twice.
  StopAllSequences();
}

engine::Sequence PlayAnimationOnEnable::PlayLater() {
  co_await engine::WaitSeconds(delay);
  // Checked after the wait, and the flag is set only here, so a showing hidden during its delay
  // does not use up the single play.
  if (once && alreadyPlayed) co_return;
  alreadyPlayed = true;
  // With no legacy player, the call falls through to _animator, which warns if unset.
  if (engine::Animator* legacy = _animation.get())
    legacy->Play(_animationName);
  else
    PlayAnimation(_animationName);
}

}  // namespace deepfin
