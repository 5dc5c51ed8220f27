#pragma once
// One frame of an Engine drawn offscreen into a PNG or JPEG file, without a window: works headless
// (SDL_VIDEODRIVER=dummy, or no video subsystem at all).

#include <filesystem>
#include <string>

namespace engine {

class Engine;

class Screenshot {
 public:
  // Draws the engine's current state (no frame is stepped; the presentation is brought up to
  // date first, Engine::Present) at its render size with a software renderer and writes it to
  // `file`: JPEG when its name ends in .jpg or .jpeg, else an opaque PNG. Returns an empty
  // string on success, otherwise what failed; the file is then not written or incomplete.
  static std::string Save(Engine& engine, const std::filesystem::path& file);
};

}  // namespace engine
