#include "match/EnemyLabel.h"

#include <algorithm>

#include "arena/CameraFollow.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Ui.h"
#include "match/HudKeepOut.h"

namespace deepfin {

void EnemyLabel::Awake() {
  SetExecutionOrder(kReadsCameraOrder);
}

void EnemyLabel::Start() {
  text_ = GetComponent<engine::Text>();
  const engine::GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  boss_ = root->CompareTag("Boss");
}

void EnemyLabel::PresentUpdate() {
  engine::Text* t = text_.get();
  if (!t) return;
  // The indicator writes the level in every drawn frame; the title goes back on top of it.
  if (boss_ && !t->text.starts_with(kBossTitle)) t->text.insert(0, kBossTitle);

  if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = engine::Camera::main(engine());
  bool covered = false;
  if (const engine::Camera* cam = camera_.get()) {
    const engine::Vec3 at = cam->WorldToScreenPoint(transform().position());
    // The label's size on screen: its font in world units over the view's height.
    const float px = t->fontSize * cam->pixelHeight() / (2 * cam->orthographicSize);
    const float lines = boss_ ? 2.0f : 1.0f;
    covered = HudKeepOut::Covers(engine(), {at.x, at.y}, {px * 1.6f, px * 0.6f * lines});
  }
  const float target = covered ? hiddenAlpha : 1.0f;
  const float step = fadeSpeed * engine().presentUnscaledDeltaTime();
  fade_ = fade_ < target ? std::min(target, fade_ + step) : std::max(target, fade_ - step);
  t->color.a = fade_;  // the indicator's colours are opaque
}

}  // namespace deepfin
