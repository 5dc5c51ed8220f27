/*
 * Finds a string by comparing the kept entries one by one, and on a miss has SDL_ttf draw it in
 * white with a font from the font cache, then uploads and keeps the result. The entries own their
 * textures, and Clear, eviction and the destructor free them. Failed renders and uploads are
 * logged but not kept, so the next request for the same text tries again.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

std::uint64_t HashText(std::string_view s, int px, int align) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (char ch : s) mix(static_cast<unsigned char>(ch));
  // The size and alignment are mixed in after the bytes, so one string at two sizes normally gets
  // two hashes.
  mix(static_cast<std::uint64_t>(px) + 0x100u);
  mix(static_cast<std::uint64_t>(align) + 0x200u);
  return h;
}

}  // namespace

TextCache::~TextCache() {
  Clear();
}

void TextCache::Clear() {
  for (auto& t : entries_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  entries_.clear();
}

const TextCache::Entry* TextCache::Get(SDL_Renderer* renderer, const std::string& s, int px,
                                       Text::Align align, long frame) {
  int a = static_cast<int>(align);
  std::uint64_t h = HashText(s, px, a);
  // The hash only rejects mismatches cheaply; the full comparison decides, so a collision cannot
  // return the wrong text.
  for (auto& t : entries_)
    if (t.hash == h && t.px == px && t.align == a && t.text == s) {
      t.lastUsed = frame;
      return &t;
    }
  TTF_Font* font = fonts_.Get(px, frame);
  if (!font) return nullptr;
  SDL_Color white8{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (s.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks lines at newlines only.
    surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white8, 0);
  } else {
    surface = TTF_RenderUTF8_Blended(font, s.c_str(), white8);
  }
  if (!surface) {
    spdlog::warn("text '{}' not rendered: {}", s, TTF_GetError());
    return nullptr;
  }
  Entry entry{h,          s,          px,   a, SDL_CreateTextureFromSurface(renderer, surface),
              surface->w, surface->h, frame};
  SDL_FreeSurface(surface);
  if (!entry.texture) {
    spdlog::warn("text '{}' has no texture: {}", s, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  if (entries_.size() >= kSize) {
    auto lru =
        std::min_element(entries_.begin(), entries_.end(),
                         [](const Entry& x, const Entry& y) { return x.lastUsed < y.lastUsed; });
    // Entry has no destructor that frees its texture, so the old one must go before it is
    // overwritten.
    SDL_DestroyTexture(lru->texture);
    *lru = std::move(entry);
    return &*lru;
  }
  entries_.push_back(std::move(entry));
  return &entries_.back();
}

}  // namespace engine
