/*
 * Steps the cutoff once per frame in a sequence started on enable and stopped on disable, upwards
 * or downwards by `disappear`. Without a sprite renderer no sequence starts.
 */
#include "presentation/Wenx_DissolveOverTime.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

namespace {
constexpr const char* kDissolveCutoff = Wenx_DissolveOverTime::kCutoffFloat;
}  // namespace

void Wenx_DissolveOverTime::OnEnable() {
  mat = GetComponent<engine::SpriteRenderer>();
  if (!mat) {
    spdlog::warn("{}: no sprite to dissolve", gameObject().name());
    return;
  }
  // Written as a negation so that NaN is replaced too, not just 0 and negatives.
  if (!(speed > 0)) {
    spdlog::warn("{}: dissolve speed {} never ends; using {}", gameObject().name(), speed,
                 kDefaultSpeed);
    speed = kDefaultSpeed;
  }
  StartSequence(Dissolve());
}

void Wenx_DissolveOverTime::OnDisable() {
  // Shown again, the dissolve starts over instead of running twice.
  StopAllSequences();
}

engine::Sequence Wenx_DissolveOverTime::Dissolve() {
  if (disappear) {
    mat->SetFloat(kDissolveCutoff, 0);
    t = 0;
    while (engine::SpriteRenderer* m = mat.get()) {
      // Tests the last value written, so the end value stays for a frame before the loop stops.
      // With speed 0.5 and frames of 0.5 s the writes are 0, 0.25, 0.5, 0.75 and 1.
      if (!(m->GetFloat(kDissolveCutoff) < 1)) break;
      m->SetFloat(kDissolveCutoff, t);
      t += speed * engine().time().deltaTime;
      co_await engine::NextFrame();
    }
    engine().Destroy(&gameObject());
  } else {
    mat->SetFloat(kDissolveCutoff, 1);
    t = 1;
    while (engine::SpriteRenderer* m = mat.get()) {
      if (!(m->GetFloat(kDissolveCutoff) > 0)) break;
      m->SetFloat(kDissolveCutoff, t);
      t -= speed * engine().time().deltaTime;
      co_await engine::NextFrame();
    }
    SetEnabled(false);
  }
}

}  // namespace deepfin
