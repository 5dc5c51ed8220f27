// Writes the desktop icons from the game's own painter, for the install:
//   deepfin_icons DIR NAME SIZE...
// makes DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE (16 to 1024), the layout of an icon
// theme. Exits with 1, saying why, when a file cannot be written; with 2 on bad arguments.

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/render/Sprite.h"
#include "scenes/AppIcon.h"

namespace {

// Writes `buf` as a PNG with its alpha. Returns an empty string, else what failed.
std::string SavePng(engine::PixelBuffer& buf, const std::filesystem::path& file) {
  // The buffer's bytes are R, G, B, A in memory order, which is SDL's RGBA32.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      buf.rgba.data(), buf.width, buf.height, 32, buf.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return std::string("no surface: ") + SDL_GetError();
  std::string error;
  if (IMG_SavePNG(surface, file.string().c_str()) != 0) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: deepfin_icons DIR NAME SIZE...\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    int size = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
    if (ec != std::errc() || end != arg.data() + arg.size() || size < 16 || size > 1024) {
      std::cerr << "deepfin_icons: a SIZE is a whole number of pixels from 16 to 1024, got '" << arg
                << "'\n";
      return 2;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = dir / (side + "x" + side) / "apps";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    engine::PixelBuffer buf;
    deepfin::PaintAppIcon(buf, size);
    const std::filesystem::path file = folder / (name + ".png");
    if (std::string error = made ? made.message() : SavePng(buf, file); !error.empty()) {
      std::cerr << "deepfin_icons: cannot write " << file.string() << ": " << error << "\n";
      return 1;
    }
  }
  return 0;
}
