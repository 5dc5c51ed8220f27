/*
 * Looks up the object's own body, then applies a single impulse to it.
 */
#include "presentation/AddRandomForceAtStart.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"

namespace deepfin {

void AddRandomForceAtStart::Start() {
  rb = GetComponent<engine::Rigidbody2D>();
  engine::Rigidbody2D* body = rb.get();
  if (!body) {
    spdlog::warn("{}: no physics body to push", gameObject().name());
    return;
  }
  engine::Random& random = engine().random();
  // power is a range, not a direction: its x and y bound both axes alike.
  const float x = random.Range(power.x, power.y);
  const float y = random.Range(power.x, power.y);
  body->AddImpulse({x, y});
}

}  // namespace deepfin
