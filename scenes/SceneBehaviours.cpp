/*
 * Small per-frame and start-up hooks that scene builders attach to objects. Some react to input or
 * a slider, one spawns fish over time, and the rest place things against the arena or the main
 * camera. The arena limits come from the shared EnemyGenerator instance and the view from the main
 * camera, both fetched again at each use, and work that needs a missing one is skipped. Followers
 * correct positions in LateUpdate, after the frame's Update moves.
 */
#include "scenes/SceneBehaviours.h"

#include <cmath>
#include <cstdio>

#include "arena/EnemyGenerator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "match/TimerIO.h"
#include "services/AdsManager.h"

namespace deepfin {

// xCoords and yCoords hold the low edge in x and the high edge in y. With edges -20 and 20 and a
// margin of 1, a position of 25 becomes 19. Depth is kept.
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
  // A slider from 2 to 10 standing at 4 gives 0.25. An empty range gives 0 instead of dividing by
  // zero.
  fill->fillAmount = span > 0 ? (slider->value() - slider->minValue) / span : 0;
}

void KeyAction::Update() {
  // A pending video holds the keys as its blocker holds the buttons.
  if (AdsManager::VideoPending()) return;
  // The action is tested first, so a behaviour without one does not take the press from others.
  if (action && engine().input().TakeKeyDown(key)) action();
}

void ClickAction::Awake() {
  if (auto* b = GetComponent<engine::Button>()) {
    // The action is read at the click, not here, so builders may assign it after adding the
    // component. The button must already be on the object.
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
    // Ten fish take nine waits between the first and the last, about 0.9 s.
    if (!allAtOnce) co_await engine::WaitSeconds(0.1f);
  }
}

}  // namespace deepfin

namespace deepfin {

void AmbientBubbles::Start() {
  for (int i = 0; i < count; ++i) {
    engine::GameObject* b = engine().CreateObject("Bubble", &gameObject());
    auto* r = b->AddComponent<engine::SpriteRenderer>();
    r->sprite = bubble;
    r->sortingOrder = -50;
    Place(*b, true);
    bubbles_.emplace_back(b);
  }
}

// A bubble placed below the view starts 0.5 to 3 units under its edge, inside the 4 units Update
// tolerates, so it is not recycled at once. Size scales with the view's height.
void AmbientBubbles::Place(engine::GameObject& b, bool anywhere) {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return;
  engine::Random& rnd = engine().random();
  const engine::Vec3 c = cam->transform().position();
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  float x = c.x + rnd.Range(-halfW, halfW);
  float y = anywhere ? c.y + rnd.Range(-halfH, halfH) : c.y - halfH - rnd.Range(0.5f, 3.0f);
  b.transform().SetPosition({x, y, 0});
  float s = rnd.Range(0.08f, 0.3f) * (halfH / 7);
  b.transform().SetLocalScale({s, s, 1});
  if (auto* r = b.GetComponent<engine::SpriteRenderer>())
    r->color = {0.8f, 0.93f, 1, rnd.Range(0.15f, 0.45f)};
}

void AmbientBubbles::Update() {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return;
  const float dt = engine().time().deltaTime;
  const engine::Vec3 c = cam->transform().position();
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  const double t = engine().time().time;
  for (auto& ref : bubbles_) {
    engine::GameObject* b = ref.get();
    if (!b) continue;
    engine::Vec3 p = b->transform().position();
    float size = b->transform().localScale().x;
    // Small bubbles rise slower and wobble more.
    p.y += dt * (1.0f + size * 6);
    p.x += dt * 0.4f * static_cast<float>(std::sin(t * 2 + p.y));
    b->transform().SetPosition(p);
    // Left the view (the camera moved or the bubble rose out): start again below it.
    if (p.y > c.y + halfH + 1 || p.y < c.y - halfH - 4 || p.x < c.x - halfW - 2 ||
        p.x > c.x + halfW + 2)
      Place(*b, p.y < c.y - halfH - 4 || std::fabs(p.x - c.x) > halfW + 2);
  }
}

}  // namespace deepfin

namespace deepfin {

void ParallaxLayer::Start() {
  anchor_ = transform().position();
  // Placed at once, so the layer does not show a frame at its unshifted anchor.
  LateUpdate();
}

void ParallaxLayer::LateUpdate() {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return;
  const engine::Vec3 c = cam->transform().position();
  // Computed from the anchor each time, so no error builds up. With factor 0.5 and the camera at x
  // = 10, the layer moves 5.
  const engine::Vec3 p{anchor_.x + c.x * factor.x, anchor_.y + c.y * factor.y, anchor_.z};
  if (!(p == transform().position())) transform().SetPosition(p);
}

}  // namespace deepfin
