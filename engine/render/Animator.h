#pragma once
// A small animator: the state it plays and named booleans. Game code drives it; the renderer
// reads it to pose the sprites on its object and below it (see Pose).

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A pose drawn over the transforms of the sprites an animator drives. The transforms, and so
// the physics and every game rule, never see it.
struct AnimatorPose {
  Vec2 scale{1, 1};   // along the animator object's right and up axes
  Vec2 shift{0, 0};   // of the animator object's origin, in its local units (before its scale)
  float degrees = 0;  // turn about the animator object's origin, counter-clockwise
  float alpha = 1;    // multiplies the sprites' alpha
  bool IsRest() const {
    return scale.x == 1 && scale.y == 1 && shift.x == 0 && shift.y == 0 && degrees == 0 &&
           alpha == 1;
  }
};

class Animator : public Behaviour {
 public:
  // How long the bite of the "Attack" state lasts, seconds.
  static constexpr float kBiteSeconds = 0.25f;
  // How long a death takes to reach its final tilt, size and fade, seconds.
  static constexpr float kDeathSeconds = 0.6f;
  // How long the "Pop" of a panel takes to settle, seconds, and the size it starts from.
  static constexpr float kPopSeconds = 0.24f;
  static constexpr float kPopStart = 0.8f;

  // Played from its start each time the animator is enabled, unless empty: a panel whose
  // "Pop" comes a frame after it shows enters "PopReady", so it is not seen at full size first.
  std::string entryState;

  // Plays a named state from its start.
  void Play(const std::string& state);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const {
    for (const auto& [key, value] : bools_)
      if (key == name) return value;
    return false;
  }
  const std::string& currentState() const { return state_; }
  // Seconds the current state has played (game time, or real time with ignoreTimeScale).
  float stateTime() const { return stateTime_; }
  int playCount() const { return playCount_; }
  bool ignoreTimeScale = false;

  // The motion the animator shows now, from its state and booleans; rest while it is disabled
  // or its object inactive.
  //   "Attack" state: a forward lunge, stretched along the body and thinned, for kBiteSeconds
  //     after it starts playing;
  //   "loop" true: a swimming wobble, a gentle squash and turn about twice a second;
  //   "death" true: a tilt, a shrink and a fade over kDeathSeconds, then held; nothing else
  //     shows while it is set;
  //   "PopReady" state: held at kPopStart of its size until the next state plays;
  //   "Pop" state: grows from kPopStart of its size a little past it and back over
  //     kPopSeconds, as a panel that pops up.
  AnimatorPose Pose() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // The booleans set so far: a few short names, in a list with room for them from the start,
  // so a panel's first "Continue" allocates nothing.
  static constexpr std::size_t kBoolRoom = 4;
  std::vector<std::pair<std::string, bool>> bools_ = [] {
    std::vector<std::pair<std::string, bool>> room;
    room.reserve(kBoolRoom);
    return room;
  }();
  std::string state_ = "Idle";
  float stateTime_ = 0;
  int playCount_ = 0;
  bool attack_ = false;  // the state playing is "Attack"
  enum class PopPhase { None, Ready, Popping } pop_ = PopPhase::None;
  bool loop_ = false, death_ = false;
  float loopTime_ = 0;   // seconds since "loop" turned true
  float deathTime_ = 0;  // seconds since "death" turned true
};

}  // namespace engine
