#pragma once
// A percentage bar that animates towards unlocking something (the results' reward fish): it
// fills, or drains while the shown percentage rises, one step per frame in real time, and shows
// its claim object when an animation ends at 100 %.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace deepfin {

class UnlockObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> fillImage;  // the bar, fill amount 0 to 1
  bool fill = true;                      // false: the bar drains while the percentage rises
  engine::Ref<engine::Text> percentText;
  float currentPercent = 0;                        // 0 to 1, start of the current animation
  float targetPercent = 0;                         // 0 to 1, its end
  float speed = 1;                                 // bar fraction per second of real time
  engine::Ref<engine::GameObject> objectToUnlock;  // shown when an animation ends at 100 %

  // Animates from _currentPercent to _targetPercent, both in percent (clamped to 0 to 100).
  // A new call replaces a running animation. On a hidden bar, or with no positive speed, the
  // end state is set at once.
  void UnlockPercent(float _currentPercent, float _targetPercent);

 private:
  engine::Sequence Fill();
  engine::Sequence Empty();
  // The bar at `barValue` and the read-out at `shownValue` (fractions).
  void Show(float barValue, float shownValue);
  void FinishFill();
  void FinishEmpty();
  std::uint64_t running_ = 0;
};

}  // namespace deepfin
