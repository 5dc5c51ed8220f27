#include "scenes/Startup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace deepfin {

void Initializer::Start() {
  StartSequence(WakeServices());
}

// Real seconds: the start-up scene does not depend on the time scale.
engine::Sequence Initializer::WakeServices() {
  co_await engine::WaitRealSeconds(1.0f);
  engine::SetActive(adm, true);
  co_await engine::WaitRealSeconds(1.0f);
  engine::SetActive(globalmanager, true);
}

}  // namespace deepfin
