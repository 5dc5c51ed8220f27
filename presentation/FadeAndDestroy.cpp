#include "presentation/FadeAndDestroy.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

void FadeAndDestroy::Start() {
  fading_ = spriteToFade ? spriteToFade.get() : GetComponent<engine::SpriteRenderer>();
  StartSequence(Fade());
}

engine::Sequence FadeAndDestroy::Fade() {
  const engine::Color from = fading_ ? fading_->color : engine::Color{};
  co_await engine::WaitSeconds(initialWait);
  float elapsed = 0;
  while (elapsed < lifeTime) {
    if (engine::SpriteRenderer* r = fading_.get()) {
      engine::Color c = from;
      c.a = engine::Lerp(from.a, 0, elapsed / lifeTime);
      r->color = c;
    }
    elapsed += engine().time().deltaTime;
    co_await engine::NextFrame();
  }
  if (!keepForReuse) {
    engine().Destroy(&gameObject());
    co_return;
  }
  // A destroyed object goes at the end of this frame, after it is drawn once more; a kept one
  // is switched off at the same point for the eye: early in the next frame, before the drawing.
  co_await engine::NextFrame();
  gameObject().SetActive(false);
}

}  // namespace deepfin
