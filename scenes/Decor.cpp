// The scenery behind the play: sunlight from the surface, a far kelp forest among reef outcrops,
// and nearer plants and rocks along the sea floor. Sprites only (no colliders, nothing touches
// them), sorted between the sea picture (-100) and the sea floor (-95), so everything that
// plays draws over them.
#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/Art.h"
#include "scenes/MatchParts.h"
#include "scenes/SceneBehaviours.h"

namespace deepfin {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kDecorLightOrder = -99;
constexpr int kDecorFarOrder = -98;
constexpr int kDecorMiddleOrder = -97;
constexpr int kDecorNearOrder = -96;  // behind the sea floor strips, which hide their roots

// The scenery draws from its own generator, so every match looks the same and the match's own
// draws (spawns, bodies) stay as they were.
constexpr std::uint64_t kDecorSeed = 0x5eaf100d;

// Where the floor's plants are rooted in an arena, world units: a little under the arena's
// bottom edge, in the deep water that darkens the floor.
constexpr float kDecorFloorY = -45.6f;

GameObject* DecorLayer(engine::Engine& e, const char* name, Vec2 parallax) {
  GameObject* layer = e.CreateObject(name);
  if (parallax.x != 0 || parallax.y != 0) layer->AddComponent<ParallaxLayer>()->factor = parallax;
  return layer;
}

void DecorPiece(engine::Engine& e, GameObject* layer, engine::Sprite sprite, Vec3 at, Vec2 scale,
                int order) {
  GameObject* o = e.CreateObject(sprite->name.c_str(), layer);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalScale({scale.x, scale.y, 1});
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
}

// One of the six variants of a piece of scenery (three shapes, each either way round).
int DecorVariant(engine::Random& rnd) {
  return rnd.Range(0, 6);
}

}  // namespace

void BuildDecor(engine::Engine& e, bool arena) {
  using art::DecorDistance;
  engine::Random rnd(kDecorSeed);
  // Each piece's draws are taken one by one into locals: the order in which a call's arguments
  // are worked out is up to the compiler.

  // Sunlight from the surface, far away: it slides by slowest of all. Seen whole from the top
  // of the arena, its faded ends from the middle, nothing from the bottom.
  GameObject* light = DecorLayer(e, "DecorLight", {0.85f, 0.85f});
  for (float x = -56; x < 60; x += rnd.Range(24.0f, 34.0f)) {
    const float y = 14 + rnd.Range(-1.0f, 1.0f), size = rnd.Range(0.85f, 1.15f);
    DecorPiece(e, light, art::LightShaft(), {x, y, 0}, {size, size}, kDecorLightOrder);
  }

  // A far kelp forest among reef outcrops, rising out of the deep below the play field: from
  // the middle of the arena the kelp tops show in the lower half of the view, the reef only
  // near the bottom. Its travel is 0.3 of the camera's, so it spans what the camera sees of it
  // from anywhere in the arena. Kelp grows taller, not wider: every pixel of its rectangle
  // costs, inked or not.
  GameObject* far = DecorLayer(e, "DecorFar", {0.7f, 0.7f});
  for (float x = -64; x < 64; x += rnd.Range(7.5f, 11.0f)) {
    const int variant = DecorVariant(rnd);
    const float y = -16 + rnd.Range(-1.5f, 1.0f), tall = rnd.Range(0.85f, 1.35f);
    DecorPiece(e, far, art::DecorKelp(variant, DecorDistance::Far), {x, y, 0}, {0.9f, tall},
               kDecorFarOrder);
  }
  // Few and small: every outcrop is a big rectangle to blend for its little ink.
  for (float x = -62; x < 64; x += rnd.Range(22.0f, 30.0f)) {
    const int variant = DecorVariant(rnd);
    const float y = -17.5f + rnd.Range(-1.0f, 0.5f), size = rnd.Range(0.6f, 0.8f);
    DecorPiece(e, far, art::DecorReef(variant), {x, y, 0}, {size, size}, kDecorFarOrder);
  }

  if (!arena) return;
  // Along the sea floor: a middle row that slides by at a slower pace than the floor (but
  // stays on it), and a few plants and rocks fixed on it.
  GameObject* middle = DecorLayer(e, "DecorMiddle", {0.4f, 0});
  for (float x = -88; x < 88; x += rnd.Range(8.0f, 14.0f)) {
    const bool kelp = rnd.Range(0, 3) == 0;
    const int variant = DecorVariant(rnd);
    if (kelp) {
      const float tall = rnd.Range(0.45f, 0.7f);
      DecorPiece(e, middle, art::DecorKelp(variant, DecorDistance::Middle),
                 {x, kDecorFloorY + 1.5f, 0}, {0.6f, tall}, kDecorMiddleOrder);
    } else {
      const float size = rnd.Range(0.7f, 1.1f);
      DecorPiece(e, middle, art::DecorPlant(variant, DecorDistance::Middle),
                 {x, kDecorFloorY - 0.3f, 0}, {size, size}, kDecorMiddleOrder);
    }
  }
  GameObject* near = DecorLayer(e, "DecorNear", {0, 0});
  for (float x = -74; x < 76; x += rnd.Range(14.0f, 24.0f)) {
    const int variant = DecorVariant(rnd);
    const float size = rnd.Range(0.9f, 1.3f);
    DecorPiece(e, near, art::DecorPlant(variant, DecorDistance::Near), {x, kDecorFloorY, 0},
               {size, size}, kDecorNearOrder);
  }
}

void BuildMenuDecor(engine::Engine& e) {
  using art::DecorDistance;
  // The menu's camera stands still at the origin, 10 units high: the scenery is laid out by
  // hand, small, behind the fish and under the floor's weed.
  GameObject* decor = e.CreateObject("DecorMenu");
  for (float x : {-5.5f, 0.5f, 6.0f})
    DecorPiece(e, decor, art::LightShaft(), {x, 5.6f, 0}, {0.6f, 0.6f}, kDecorLightOrder);
  const struct {
    float x, scale;
    int variant;
  } kelp[] = {{-8.3f, 0.3f, 0}, {-7.0f, 0.24f, 4}, {-4.2f, 0.28f, 2},
              {4.0f, 0.26f, 1}, {6.9f, 0.31f, 3},  {8.2f, 0.22f, 5}};
  for (const auto& k : kelp)
    DecorPiece(e, decor, art::DecorKelp(k.variant, DecorDistance::Far), {k.x, -5.2f, 0},
               {k.scale * 1.6f, k.scale}, kDecorFarOrder);
  for (auto [x, variant] : {std::pair{-6.4f, 0}, std::pair{-1.0f, 1}, std::pair{6.6f, 2}})
    DecorPiece(e, decor, art::DecorReef(variant), {x, -4.6f, 0}, {0.32f, 0.32f}, kDecorFarOrder);
  for (auto [x, variant] : {std::pair{-6.0f, 1}, std::pair{6.2f, 5}, std::pair{-2.8f, 0}})
    DecorPiece(e, decor, art::DecorPlant(variant, DecorDistance::Middle), {x, -4.3f, 0},
               {0.38f, 0.38f}, kDecorMiddleOrder);
}

}  // namespace deepfin
