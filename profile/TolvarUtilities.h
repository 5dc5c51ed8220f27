#pragma once
// Stateless helpers shared by every scene: an on-screen test, a random arena point, a panel
// refresh, a real-time delayed action and a scene-name test. Main thread only.

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace deepfin {

class TolvarUtilities {
 public:
  // True when `position` maps into the camera's viewport strictly inside (0, 1) on x and y;
  // a point exactly on an edge is outside. Depth is ignored.
  static bool IsInCameraBounds(const engine::Camera& camera, engine::Vec3 position);
  // x uniform in [_xCoords.x, _xCoords.y], then y uniform in [_yCoords.x, _yCoords.y]; z = 0.
  static engine::Vec3 ReturnRandomCoords(engine::Vec2 _xCoords, engine::Vec2 _yCoords);
  // Deactivates and reactivates `panel` at once, so its deactivation and activation hooks
  // (and its children's) run again.
  static void ReEnablePanel(engine::GameObject& panel);
  // Runs `_work` once on the main thread after `_delay` seconds of real time (whole
  // milliseconds, fraction dropped), whatever the time scale. Cannot be cancelled; an error
  // raised by `_work` is logged. With an `owner`, nothing runs once the owner is gone: pass one
  // whenever `_work` touches an object that a scene load may destroy.
  static void DelayWork(std::function<void()> _work, float _delay,
                        std::optional<engine::Lifetime> owner = std::nullopt);
  // True when the active scene's name is exactly `_sceneName`.
  static bool IsThisTheScene(std::string_view _sceneName);
};

}  // namespace deepfin
