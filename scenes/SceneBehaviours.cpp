#include "scenes/SceneBehaviours.h"

#include <cstdio>

#include "arena/EnemyGenerator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "match/TimerIO.h"

namespace deepfin {

void ArenaBounds::LateUpdate() {
  EnemyGenerator* g = EnemyGenerator::instance.get();
  if (!g) return;
  engine::Vec3 p = transform().position();
  engine::Vec3 c{engine::Clamp(p.x, g->xCoords.x + margin, g->xCoords.y - margin),
                 engine::Clamp(p.y, g->yCoords.x + margin, g->yCoords.y - margin), p.z};
  if (!(c == p)) transform().SetPosition(c);
}

void SliderFill::LateUpdate() {
  if (!slider || !fill) return;
  float span = slider->maxValue - slider->minValue;
  fill->fillAmount = span > 0 ? (slider->value() - slider->minValue) / span : 0;
}

void TimerLabel::LateUpdate() {
  if (!timer || !text) return;
  int left = static_cast<int>(timer->currentTime);
  if (left < 0) left = 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", left / 60, left % 60);
  text->text = buf;
}

void FadeAway::Start() {
  StartSequence(Fade());
}

engine::Sequence FadeAway::Fade() {
  co_await engine::WaitSeconds(delay);
  auto* r = gameObject().GetComponentInChildren<engine::SpriteRenderer>();
  float start = r ? r->color.a : 1;
  for (float t = 0; t < seconds; t += engine().time().deltaTime) {
    if (r) r->color.a = start * (1 - t / seconds);
    co_await engine::NextFrame();
  }
  engine().Destroy(&gameObject());
}

void ClickAction::Awake() {
  if (auto* b = GetComponent<engine::Button>()) {
    b->onClick.Add([this] {
      if (action) action();
    });
  }
}

}  // namespace deepfin

namespace deepfin {

void ArenaSpawner::Start() {
  StartSequence(Spawn());
}

engine::Sequence ArenaSpawner::Spawn() {
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = engine().Instantiate(enemy);
    if (!o) break;
    o->SetActive(false);
    if (EnemyGenerator* g = EnemyGenerator::instance.get()) g->SpawnOffScreen(o->transform());
    co_await engine::WaitSeconds(0.1f);
  }
}

}  // namespace deepfin
