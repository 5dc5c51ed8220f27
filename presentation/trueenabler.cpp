/*
 * Hides its object on enable when the stored int is exactly 1; other values change nothing.
 */
#include "presentation/trueenabler.h"

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"

namespace deepfin {

void trueenabler::OnEnable() {
  if (engine().store().GetInt(name) == 1) gameObject().SetActive(false);
}

}  // namespace deepfin
