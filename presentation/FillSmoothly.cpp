#include "presentation/FillSmoothly.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace deepfin {

void FillSmoothly::Update() {
  if (skipFrame) {
    skipFrame = false;
    return;
  }
  engine::Image* img = imgToFill.get();
  if (!img || !(target > img->fillAmount)) return;
  // Stops on the target rather than one frame's growth beyond it.
  img->fillAmount = std::min(img->fillAmount + speed * engine().time().unscaledDeltaTime, target);
}

void FillSmoothly::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) skipFrame = true;
}

}  // namespace deepfin
