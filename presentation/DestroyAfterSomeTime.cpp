#include "presentation/DestroyAfterSomeTime.h"

#include "engine/core/GameObject.h"

namespace deepfin {

void DestroyAfterSomeTime::Start() {
  StartSequence(CloseLater());
}

void DestroyAfterSomeTime::OnDisable() {
  // The engine stops sequences when the object goes, not when only the behaviour is switched off.
  StopAllSequences();
}

engine::Sequence DestroyAfterSomeTime::CloseLater() {
  if (useRealTime)
    co_await engine::WaitRealSeconds(delay);
  else
    co_await engine::WaitSeconds(delay);
  gameObject().SetActive(false);
}

}  // namespace deepfin
