#include "presentation/FreezeRotation.h"

#include "engine/core/Transform.h"

namespace deepfin {

void FreezeRotation::Start() {
  rotation = transform().rotation();
  position = transform().position();
}

void FreezeRotation::Update() {
  // The remembered values are world values: under a parent that moved, written as local values
  // they would put the object somewhere else entirely.
  transform().SetRotation(rotation);
  transform().SetPosition(position);
}

}  // namespace deepfin
