#pragma once
// The food sensor: a child object of a fish with its own trigger collider (layer FoodSensor)
// that eats food, gems and meat for the fish's Stats.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
}

namespace deepfin {

class Stats;

class FoodDetector : public engine::Behaviour {
 public:
  engine::Ref<Stats> stats;  // on this object or its nearest ancestor, found on the first frame
  float foodAmount = 2;      // levels per food below level 500; above, that many percent
  float meatAmount = 20;     // levels per meat

 protected:
  void Start() override;
  // "Food" and "Gem" go back to the spawner's pool, "Meat" is destroyed; other tags are
  // ignored, and so is a pickup another sensor took in this physics step.
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  Stats* Owner();
};

}  // namespace deepfin
