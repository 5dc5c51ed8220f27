#pragma once
// A pickup that can be pulled towards a fish (the magnet bonus). For now it jumps to the
// target's position; the smooth pull and the put-back come with the effect behaviours.

#include "engine/core/Component.h"

namespace deepfin {

class Moveable : public engine::Behaviour {
 public:
  int pulls = 0;
  void MoveToTarget(engine::Transform& target);
};

}  // namespace deepfin
