/*
 * Joins value and unit again when the source differs from the last copy.
 */
#include "presentation/UnitLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

namespace deepfin {

void UnitLabel::Follow() {
  const engine::Text* from = source.get();
  auto* shown = GetComponent<engine::Text>();
  if (!from || !shown) return;
  // hasFollowed_ lets an empty source through the first time.
  if (hasFollowed_ && from->text == followed_) return;
  followed_ = from->text;
  hasFollowed_ = true;
  shown->text = followed_ + unit;
}

}  // namespace deepfin
