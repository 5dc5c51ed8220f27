/*
 * Picks one random sprite at start and puts it on the object's renderer.
 */
#include "presentation/RandomColor.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace deepfin {

void RandomColor::Start() {
  engine::SpriteRenderer* r = GetComponent<engine::SpriteRenderer>();
  if (!r || enemies.empty()) {
    spdlog::warn("{}: no sprite renderer or no sprites to choose from", gameObject().name());
    return;
  }
  // The upper bound is exclusive: three sprites give 0, 1 or 2.
  const int i = engine().random().Range(0, static_cast<int>(enemies.size()));
  r->sprite = enemies[static_cast<std::size_t>(i)];
}

}  // namespace deepfin
