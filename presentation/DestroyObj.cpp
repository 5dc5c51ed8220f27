/*
 * Hands the whole object, not just this behaviour, to the engine for destruction.
 */
#include "presentation/DestroyObj.h"

#include "engine/core/Engine.h"

namespace deepfin {

void DestroyObj::Destro() {
  engine().Destroy(&gameObject());
}

}  // namespace deepfin
