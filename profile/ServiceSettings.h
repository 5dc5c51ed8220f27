#pragma once
// Addresses of the outside services the game talks to.

namespace deepfin::ServiceSettings {

// The world-time service's base address; the server clock appends its path. `--time-service`
// replaces it.
inline constexpr const char* worldTimeBase = "https://worldtimeapi.org";

}  // namespace deepfin::ServiceSettings
