#pragma once
// Data on every fish body template: its catalogue index, its trails, its trophy head and the
// points where a crown and a sword hang.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class ParticleSystem;
class GameObject;
}  // namespace engine

namespace deepfin {

class FishData : public engine::Behaviour {
 public:
  std::int32_t fishID = 0;                          // the body's index in the fish list
  engine::Ref<engine::ParticleSystem> normalTrail;  // played while the fish swims
  engine::Ref<engine::GameObject> turboTrail;       // shown while the fish boosts
  engine::Template fishHead;                        // trophy a sword spawns when it kills this fish
  engine::Ref<engine::Transform> crownPosition;
  engine::Ref<engine::Transform> swordPosition;
};

}  // namespace deepfin
