/*
 * Turns the animator's state time into a position from 0 to 1, then into a zone index, and passes
 * that zone's multiplier to the results panel. The last reported zone is remembered, so the panel
 * is updated on a crossing and not on every frame.
 */
#include "match/RewardBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"

namespace deepfin {

void RewardBar::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.get()) a->ignoreTimeScale = true;
}

void RewardBar::OnEnable() {
  // No index equals -1, so the first LateUpdate after an activation reports its zone even if it is
  // the one reported last.
  zone_ = -1;
  if (engine::Animator* a = animator.get()) a->Play("Sweep");
}

void RewardBar::ChangeMultiplier(int m) {
  CompletePanel* panel = completePanel.get();
  if (!panel) return;
  panel->multiplier = m;
  if (engine::Text* t = panel->coinsMultipliedEarnedTxt.get()) {
    // Widened before multiplying, so the product cannot overflow int; 5 x 1000000000 is then shown
    // as 2147483647.
    const std::int64_t v = static_cast<std::int64_t>(m) * panel->coinsEarned;
    t->text = std::to_string(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
  }
}

float RewardBar::PointerPosition() const {
  const engine::Animator* a = animator.get();
  if (!a || !(sweepSeconds > 0)) return 0;
  // There and back: a triangle wave of period 2 x sweepSeconds.
  const float phase = std::fmod(a->stateTime(), 2 * sweepSeconds) / sweepSeconds;
  // With 1.2 s per sweep, a state time of 1.8 gives phase 1.5 and position 0.5 on the way back.
  return phase <= 1 ? phase : 2 - phase;
}

void RewardBar::LateUpdate() {
  // A stopped animator freezes the pointer and the multiplier where they are.
  const engine::Animator* a = animator.get();
  if (zones.empty() || (a && !a->enabled())) return;
  const float u = PointerPosition();
  if (engine::RectTransform* r = pointer.get()) r->anchoredPosition.x = (u - 0.5f) * width;
  const int last = static_cast<int>(zones.size()) - 1;
  // With seven zones, 0.5 gives index 3, while the right edge gives 7 and is clamped to 6.
  const int zone = std::clamp(static_cast<int>(u * static_cast<float>(zones.size())), 0, last);
  if (zone == zone_) return;
  zone_ = zone;
  ChangeMultiplier(zones[static_cast<std::size_t>(zone)]);
}

}  // namespace deepfin
