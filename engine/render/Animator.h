#pragma once
// A small animator: the state it plays and named booleans. Game code drives it; the renderer
// reads the state to pose the sprite. Disabled, it holds its pose.

#include <map>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Behaviour {
 public:
  // Plays a named state from its start.
  void Play(const std::string& state);
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  const std::string& currentState() const { return state_; }
  // Seconds the current state has played (game time, or real time with ignoreTimeScale).
  float stateTime() const { return stateTime_; }
  int playCount() const { return playCount_; }
  bool ignoreTimeScale = false;

 protected:
  void Update() override;

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::string state_ = "Idle";
  float stateTime_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
