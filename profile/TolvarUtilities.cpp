/*
 * Small helpers that work on the objects passed in or on the current engine. DelayWork and
 * IsThisTheScene do nothing or return false without a current engine, while ReturnRandomCoords
 * requires one.
 */
#include "profile/TolvarUtilities.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace deepfin {

bool TolvarUtilities::IsInCameraBounds(const engine::Camera& camera, engine::Vec3 position) {
  engine::Vec3 v = camera.WorldToViewportPoint(position);
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}

engine::Vec3 TolvarUtilities::ReturnRandomCoords(engine::Vec2 _xCoords, engine::Vec2 _yCoords) {
  engine::Random& random = engine::Engine::Current()->random();
  float x = random.Range(_xCoords.x, _xCoords.y);
  float y = random.Range(_yCoords.x, _yCoords.y);
  return {x, y, 0};
}

void TolvarUtilities::ReEnablePanel(engine::GameObject& panel) {
  panel.SetActive(false);
  panel.SetActive(true);
}

void TolvarUtilities::DelayWork(std::function<void()> _work, float _delay,
                                std::optional<engine::Lifetime> owner) {
  if (!_work) return;
  // Negative and NaN delays run at the next posted-actions point.
  double milliseconds = std::trunc(static_cast<double>(_delay) * 1000.0);
  // Written as a negated test because comparisons with NaN are false: `milliseconds <= 0` would
  // let NaN through to the queue.
  if (!(milliseconds > 0)) milliseconds = 0;
  engine::Engine* current = engine::Engine::Current();
  if (!current) return;
  engine::Engine& e = *current;
  e.queue().PostDelayed(e.time().unscaledTime, milliseconds / 1000.0, std::move(_work),
                        std::move(owner));
}

bool TolvarUtilities::IsThisTheScene(std::string_view _sceneName) {
  engine::Engine* e = engine::Engine::Current();
  return e && e->activeSceneName() == _sceneName;
}

}  // namespace deepfin
