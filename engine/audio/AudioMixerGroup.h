#pragma once
// A mix bus: sources routed to it are heard at their own volume times the group's.

#include <string>

namespace engine {

struct AudioMixerGroup {
  std::string name;
  float volume = 1;  // 0 to 1; values beyond are clamped when applied
  bool mute = false;
};

}  // namespace engine
