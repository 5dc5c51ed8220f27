#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

std::string Screenshot::Save(Engine& engine, const std::filesystem::path& file) {
  int w = engine.render().width(), h = engine.render().height();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface)
    return "screenshot: no " + std::to_string(w) + " x " + std::to_string(h) +
           " surface: " + SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    std::string error = std::string("screenshot: no software renderer: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return error;
  }
  // What undrawn frames left out is caught up first, so the picture is the one a window would
  // show now.
  engine.Present();
  {
    SdlRenderer draw(renderer);
    draw.Draw(engine);
    SDL_RenderFlush(renderer);
  }  // textures go before their renderer
  SDL_DestroyRenderer(renderer);
  // Blending leaves the output's alpha a level or two short of opaque here and there; the
  // picture is opaque.
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
  }
  std::string error;
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool jpeg = ext == ".jpg" || ext == ".jpeg";
  const int rc = jpeg ? IMG_SaveJPG(surface, file.string().c_str(), 90)
                      : IMG_SavePNG(surface, file.string().c_str());
  if (rc != 0) error = "screenshot: cannot write " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return error;
}

}  // namespace engine
