// The guard of a panel that comes up during play: what was held as it showed, and whether the
// steering has been let go since.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

constexpr Key kSteeringKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down,
                                 Key::A,    Key::D,     Key::W,  Key::S};

bool SteeringHeld(const Input& in) {
  const Vec2 s = in.stick();
  if (std::max(std::fabs(s.x), std::fabs(s.y)) >= PlayPanelGuard::kStickRest) return true;
  return std::any_of(std::begin(kSteeringKeys), std::end(kSteeringKeys),
                     [&in](Key k) { return in.GetKey(k); });
}

}  // namespace

void PlayPanelGuard::Observe(const Input& in) {
  // A key let go and pressed again within one frame reads held: it stays spent.
  for (std::size_t i = 0; i < heldKeys_.size(); ++i)
    heldKeys_[i] = heldKeys_[i] && in.GetKey(static_cast<Key>(i));
  if (!steeringLetGo_) steeringLetGo_ = !SteeringHeld(in);
}

void PlayPanelGuard::OnEnable() {
  const Input& in = engine().input();
  for (std::size_t i = 0; i < heldKeys_.size(); ++i) heldKeys_[i] = in.GetKey(static_cast<Key>(i));
  steeringLetGo_ = !SteeringHeld(in);
  engine().ui().AddGuard(this);
}

void PlayPanelGuard::OnDisable() {
  engine().ui().RemoveGuard(this);
  if (oneShowing) SetEnabled(false);
}

}  // namespace engine
