#pragma once
// On an enemy's level label, after its Indicator: the boss's title over its level, and a fade
// while the label passes under the HUD (HudKeepOut), so no level hides the pause button, the
// boost meter or the clock.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

namespace deepfin {

class EnemyLabel : public engine::Behaviour {
 public:
  static constexpr const char* kBossTitle = "BOSS\n";
  float hiddenAlpha = 0.15f;  // the label's alpha under the HUD
  float fadeSpeed = 6;        // alpha per second of real time, both ways

  // The fish carries the tag "Boss" (set when the level grid placed it).
  bool boss() const { return boss_; }
  // The alpha the label is drawn at now, 1 in the clear.
  float fade() const { return fade_; }

 protected:
  // Presents after the level indicator (a later execution order).
  void Awake() override;
  void Start() override;
  void PresentUpdate() override;

 private:
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Camera> camera_;
  bool boss_ = false;
  float fade_ = 1;
};

}  // namespace deepfin
