/*
 * Hands the address to SDL and, on failure, logs a warning with SDL's reason.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {

bool SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  spdlog::warn("cannot open {}: {}", url, SDL_GetError());
  return false;
}

}  // namespace engine
