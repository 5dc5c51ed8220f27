#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Paint.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::size_t kFontCacheSize = 16;   // pixel sizes kept open
constexpr std::size_t kTextCacheSize = 256;  // rendered strings kept
constexpr std::size_t kMaxParticles = 512;   // per system
constexpr long kSweepEveryFrames = 300;      // frames between sweeps of dead sprites' textures

template <typename F>
F LoadFunction(void* lib, const char* name) {
  return reinterpret_cast<F>(SDL_LoadFunction(lib, name));
}

// fontconfig is loaded at run time, so the build needs no link to it and platforms without it
// fall back to the fixed path. The library stays loaded: it keeps caches in its globals.
std::string MatchFontWithFontconfig() {
  void* lib = SDL_LoadObject("libfontconfig.so.1");
  if (!lib) return {};
  using InitFn = void* (*)();
  using ParseFn = void* (*)(const unsigned char*);
  using SubstituteFn = int (*)(void*, void*, int);
  using DefaultSubstituteFn = void (*)(void*);
  using MatchFn = void* (*)(void*, void*, int*);
  using GetStringFn = int (*)(const void*, const char*, int, unsigned char**);
  using DestroyFn = void (*)(void*);
  auto init = LoadFunction<InitFn>(lib, "FcInitLoadConfigAndFonts");
  auto parse = LoadFunction<ParseFn>(lib, "FcNameParse");
  auto substitute = LoadFunction<SubstituteFn>(lib, "FcConfigSubstitute");
  auto defaults = LoadFunction<DefaultSubstituteFn>(lib, "FcDefaultSubstitute");
  auto match = LoadFunction<MatchFn>(lib, "FcFontMatch");
  auto getString = LoadFunction<GetStringFn>(lib, "FcPatternGetString");
  auto destroyPattern = LoadFunction<DestroyFn>(lib, "FcPatternDestroy");
  auto destroyConfig = LoadFunction<DestroyFn>(lib, "FcConfigDestroy");
  if (!init || !parse || !substitute || !defaults || !match || !getString || !destroyPattern ||
      !destroyConfig)
    return {};
  constexpr int kMatchPattern = 0, kResultMatch = 0;
  std::string found;
  void* config = init();
  if (!config) return {};
  if (void* pattern = parse(reinterpret_cast<const unsigned char*>("DejaVu Sans"))) {
    substitute(config, pattern, kMatchPattern);
    defaults(pattern);
    int result = 0;
    if (void* font = match(config, pattern, &result)) {
      unsigned char* file = nullptr;
      if (getString(font, "file", 0, &file) == kResultMatch && file)
        found = reinterpret_cast<const char*>(file);
      destroyPattern(font);
    }
    destroyPattern(pattern);
  }
  destroyConfig(config);
  return found;
}

// DejaVu Sans from fontconfig, else at its Debian path, else whatever fontconfig offers.
std::string FindFontFile() {
  std::error_code ec;
  std::string matched = MatchFontWithFontconfig();
  if (!matched.empty() && matched.find("DejaVuSans.ttf") != std::string::npos &&
      std::filesystem::is_regular_file(matched, ec))
    return matched;
  if (std::filesystem::is_regular_file(kFontFile, ec)) return kFontFile;
  if (!matched.empty() && std::filesystem::is_regular_file(matched, ec)) return matched;
  return {};
}

// Gives fully transparent pixels the mean colour of their visible neighbours, so that linear
// filtering at a shape's rim blends towards the shape's colour rather than towards black.
void BleedIntoTransparent(PixelBuffer& buf) {
  const int w = buf.width, h = buf.height;
  auto at = [&](int x, int y) -> std::uint32_t& {
    return buf.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)];
  };
  const std::vector<std::uint32_t> source = buf.rgba;
  auto src = [&](int x, int y) {
    return source[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (Paint::Unpack(src(x, y)).a > 0) continue;
      float r = 0, g = 0, b = 0;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          Color c = Paint::Unpack(src(nx, ny));
          if (c.a <= 0) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          ++n;
        }
      if (n) at(x, y) = Paint::Pack({r / n, g / n, b / n, 0});
    }
}

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

std::uint64_t HashText(std::string_view s, int px, int align) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (char ch : s) mix(static_cast<unsigned char>(ch));
  mix(static_cast<std::uint64_t>(px) + 0x100u);
  mix(static_cast<std::uint64_t>(align) + 0x200u);
  return h;
}

std::uint32_t NextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}
float RandomUnit(std::uint32_t& state) {
  return static_cast<float>(NextRandom(state) >> 8) / static_cast<float>(1u << 24);
}

// Nearest sprite renderer on the object or its parents.
int SortingOrderOf(const GameObject& o) {
  if (auto* r = o.GetComponentInParent<SpriteRenderer>()) return r->sortingOrder;
  return 0;
}

Camera* MainCameraOf(Engine& engine) {
  Camera* any = nullptr;
  for (Camera* c : engine.render().cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!any) any = c;
  }
  return any;
}

}  // namespace

struct SdlRenderer::Impl {
  explicit Impl(SDL_Renderer* r) : renderer(r) {}

  struct SpriteTexture {
    std::weak_ptr<const SpriteData> owner;
    SDL_Texture* texture = nullptr;  // null when making it failed: not retried
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully opaque: drawn untinted, it needs no blending
    bool flat = false;    // every pixel the same: any part of it, at any size, looks the same
    bool clear = false;   // every pixel fully transparent: it draws nothing
    Color color;          // of every pixel, when flat
    // The pixels in the texture's format, kept to stretch copies from, and the last copy made.
    std::vector<std::uint32_t> argb;
    SDL_Texture* scaled = nullptr;
    int scaledW = 0, scaledH = 0;
    long scaledUsed = -1;
  };
  struct Particle {
    Vec2 position, velocity;
    float age = 0;
  };
  struct Emitter {
    Ref<ParticleSystem> system;
    std::vector<Particle> particles;
    Vec2 lastPosition;
    float pending = 0;  // particles owed to the rate, fractional
    std::uint32_t random = 1;
    int order = 0;
    Color color;
    float lifetime = 1, size = 0.1f;
    bool seen = false;
  };
  struct Item {
    int order, kind, seq;  // kind 0: particles, 1: sprite; seq: registration order
    std::size_t index;
  };
  struct Font {
    int px = 0;
    TTF_Font* font = nullptr;
    long lastUsed = 0;
  };
  struct TextTexture {
    std::uint64_t hash = 0;
    std::string text;
    int px = 0, align = 0;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;
  };

  SDL_Renderer* renderer;
  std::atomic<bool> deviceReset{false};
  long frame = 0;
  int outW = 1, outH = 1;

  std::unordered_map<const SpriteData*, SpriteTexture> sprites;
  SDL_Texture* white = nullptr;
  SDL_Texture* dot = nullptr;
  int dotSize = 32;

  std::vector<Item> items;
  std::vector<Emitter> emitters;
  std::uint32_t emittersMade = 0;
  std::vector<GameObject*> walk;
  std::vector<Canvas*> canvases;

  bool ttfStarted = false;
  std::string fontFile;
  std::string textError;
  std::vector<Font> fonts;
  std::vector<TextTexture> texts;
  std::vector<Text*> worldTexts;

  // The enabled animators of this frame by their object; a renderer takes the pose of the
  // nearest one on its object or its parents.
  struct Posed {
    AnimatorPose pose;
    bool rest = true;
    Vec2 origin;        // the animator object's world position
    float radians = 0;  // its world turn about z
    Vec2 scale{1, 1};   // its world scale
  };
  std::unordered_map<const GameObject*, Posed> posed;
  bool anyPosed = false;

  // ---- textures ----------------------------------------------------------------------

  // In ARGB8888, the format of the targets SDL draws into on desktops and of screenshots: the
  // software renderer then blends and scales without converting every pixel of every copy.
  SDL_Texture* MakeTexture(const PixelBuffer& buf, std::vector<std::uint32_t>* keep = nullptr) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       buf.width, buf.height);
    if (!t) return nullptr;
    const int pitch = buf.width * 4;
    std::vector<std::uint32_t> argb(buf.rgba.size());
    SDL_ConvertPixels(buf.width, buf.height, SDL_PIXELFORMAT_RGBA32, buf.rgba.data(), pitch,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), pitch);
    SDL_UpdateTexture(t, nullptr, argb.data(), pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (keep) *keep = std::move(argb);
    return t;
  }

  SpriteTexture* TextureOf(const Sprite& sprite) {
    const SpriteData* key = sprite.get();
    auto it = sprites.find(key);
    if (it != sprites.end()) {
      if (!it->second.owner.expired()) return &it->second;
      // The address was reused by a new sprite.
      Free(it->second);
      sprites.erase(it);
    }
    SpriteTexture entry;
    entry.owner = sprite;
    PixelBuffer buf;
    buf.width = std::max(sprite->width, 1);
    buf.height = std::max(sprite->height, 1);
    buf.rgba.assign(static_cast<std::size_t>(buf.width) * static_cast<std::size_t>(buf.height),
                    sprite->paint ? 0u : 0xFFFFFFFFu);
    bool ok = true;
    if (sprite->paint) {
      try {
        sprite->paint(buf);
      } catch (const std::exception& ex) {
        spdlog::error("sprite '{}': paint failed: {}", sprite->name, ex.what());
        ok = false;
      }
      if (ok && (buf.width <= 0 || buf.height <= 0 ||
                 buf.rgba.size() !=
                     static_cast<std::size_t>(buf.width) * static_cast<std::size_t>(buf.height))) {
        spdlog::error("sprite '{}': paint left {} pixels for {} x {}", sprite->name,
                      buf.rgba.size(), buf.width, buf.height);
        ok = false;
      }
    }
    if (ok) {
      BleedIntoTransparent(buf);
      entry.texture = MakeTexture(buf, &entry.argb);
      if (!entry.texture)
        spdlog::error("sprite '{}': no texture: {}", sprite->name, SDL_GetError());
      entry.width = buf.width;
      entry.height = buf.height;
      entry.opaque = std::all_of(buf.rgba.begin(), buf.rgba.end(),
                                 [](std::uint32_t p) { return Paint::Unpack(p).a >= 1; });
      entry.flat = std::all_of(buf.rgba.begin(), buf.rgba.end(),
                               [&](std::uint32_t p) { return p == buf.rgba.front(); });
      if (entry.flat) entry.color = Paint::Unpack(buf.rgba.front());
      entry.clear = std::all_of(buf.rgba.begin(), buf.rgba.end(),
                                [](std::uint32_t p) { return Paint::Unpack(p).a <= 0; });
    }
    return &sprites.emplace(key, std::move(entry)).first->second;
  }

  static void Free(SpriteTexture& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.scaled) SDL_DestroyTexture(entry.scaled);
    entry.texture = entry.scaled = nullptr;
  }

  // Also drops the stretched copies of sprites not drawn since the last sweep.
  void SweepSprites() {
    for (auto it = sprites.begin(); it != sprites.end();) {
      if (it->second.owner.expired()) {
        Free(it->second);
        it = sprites.erase(it);
      } else {
        SpriteTexture& entry = it->second;
        if (entry.scaled && frame - entry.scaledUsed >= kSweepEveryFrames) {
          SDL_DestroyTexture(entry.scaled);
          entry.scaled = nullptr;
          entry.scaledW = entry.scaledH = 0;
        }
        ++it;
      }
    }
  }

  void MakeSharedTextures() {
    if (!white) {
      PixelBuffer buf{1, 1, {0xFFFFFFFFu}};
      white = MakeTexture(buf);
    }
    if (!dot) {
      PixelBuffer buf;
      buf.width = buf.height = dotSize;
      buf.rgba.assign(static_cast<std::size_t>(dotSize * dotSize), 0u);
      float r = dotSize * 0.5f;
      Paint::FillCircle(buf, {r, r}, r - 2, Color{1, 1, 1, 1}, 3);
      BleedIntoTransparent(buf);
      dot = MakeTexture(buf);
    }
  }

  void ClearCaches() {
    for (auto& [key, entry] : sprites) Free(entry);
    sprites.clear();
    for (auto& t : texts)
      if (t.texture) SDL_DestroyTexture(t.texture);
    texts.clear();
    for (auto& f : fonts) TTF_CloseFont(f.font);
    fonts.clear();
    if (white) SDL_DestroyTexture(white);
    if (dot) SDL_DestroyTexture(dot);
    white = dot = nullptr;
    for (auto& f : fills) SDL_DestroyTexture(f.texture);
    fills.clear();
  }

  // Textures of one colour the size of the output, already tinted: a large flat sprite is
  // copied from one without stretching or tinting, the costly parts of a copy in the software
  // renderer. A few colours are kept, the least recently used replaced.
  struct Fill {
    std::uint32_t argb = 0;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;
  };
  std::vector<Fill> fills;
  static constexpr std::size_t kFillCacheSize = 4;

  SDL_Texture* FillOf(std::uint32_t argb) {
    for (auto& f : fills)
      if (f.argb == argb && f.width == outW && f.height == outH) {
        f.lastUsed = frame;
        return f.texture;
      }
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, outW, outH);
    if (!t) return nullptr;
    std::vector<std::uint32_t> pixels(
        static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH), argb);
    SDL_UpdateTexture(t, nullptr, pixels.data(), outW * 4);
    Fill fresh{argb, t, outW, outH, frame};
    if (fills.size() >= kFillCacheSize) {
      auto lru = std::min_element(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) {
        return a.lastUsed < b.lastUsed;
      });
      SDL_DestroyTexture(lru->texture);
      *lru = fresh;
    } else {
      fills.push_back(fresh);
    }
    return t;
  }

  // ---- text --------------------------------------------------------------------------

  bool StartText() {
    if (ttfStarted) return true;
    if (!textError.empty()) return false;
    if (TTF_Init() != 0) {
      textError = std::string("SDL_ttf could not start: ") + TTF_GetError();
    } else {
      ttfStarted = true;
      static const std::string file = FindFontFile();
      fontFile = file;
      if (fontFile.empty())
        textError = std::string("no font: DejaVu Sans is neither known to fontconfig nor at ") +
                    kFontFile + " (Debian package fonts-dejavu-core)";
    }
    if (!textError.empty()) {
      spdlog::error("texts are not drawn: {}", textError);
      return false;
    }
    return true;
  }

  TTF_Font* FontOf(int px) {
    for (auto& f : fonts)
      if (f.px == px) {
        f.lastUsed = frame;
        return f.font;
      }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), px);
    if (!font) {
      if (textError.empty()) {
        textError = "cannot open font " + fontFile + ": " + TTF_GetError();
        spdlog::error("texts are not drawn: {}", textError);
      }
      return nullptr;
    }
    if (fonts.size() >= kFontCacheSize) {
      auto lru = std::min_element(fonts.begin(), fonts.end(), [](const Font& a, const Font& b) {
        return a.lastUsed < b.lastUsed;
      });
      // Texts rendered with the closed font stay valid: they are textures.
      TTF_CloseFont(lru->font);
      fonts.erase(lru);
    }
    fonts.push_back({px, font, frame});
    return font;
  }

  const TextTexture* TextOf(const std::string& s, int px, Text::Align align) {
    int a = static_cast<int>(align);
    std::uint64_t h = HashText(s, px, a);
    for (auto& t : texts)
      if (t.hash == h && t.px == px && t.align == a && t.text == s) {
        t.lastUsed = frame;
        return &t;
      }
    TTF_Font* font = FontOf(px);
    if (!font) return nullptr;
    SDL_Color white8{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (s.find('\n') != std::string::npos) {
      TTF_SetFontWrappedAlign(font, align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
      surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white8, 0);
    } else {
      surface = TTF_RenderUTF8_Blended(font, s.c_str(), white8);
    }
    if (!surface) {
      spdlog::warn("text '{}' not rendered: {}", s, TTF_GetError());
      return nullptr;
    }
    TextTexture entry{
        h,          s,          px,   a, SDL_CreateTextureFromSurface(renderer, surface),
        surface->w, surface->h, frame};
    SDL_FreeSurface(surface);
    if (!entry.texture) {
      spdlog::warn("text '{}' has no texture: {}", s, SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    if (texts.size() >= kTextCacheSize) {
      auto lru = std::min_element(
          texts.begin(), texts.end(),
          [](const TextTexture& x, const TextTexture& y) { return x.lastUsed < y.lastUsed; });
      SDL_DestroyTexture(lru->texture);
      *lru = std::move(entry);
      return &*lru;
    }
    texts.push_back(std::move(entry));
    return &texts.back();
  }

  // ---- world -------------------------------------------------------------------------

  struct View {
    Vec2 center;
    float ppu;  // pixels per world unit
  };
  SDL_FPoint ToScreen(const View& v, Vec2 world) const {
    return {(world.x - v.center.x) * v.ppu + outW * 0.5f,
            outH * 0.5f - (world.y - v.center.y) * v.ppu};
  }
  bool OffScreen(SDL_FPoint p, float radius) const {
    return p.x + radius < 0 || p.y + radius < 0 || p.x - radius > outW || p.y - radius > outH;
  }

  // What the walk looks for in a component, found once per class: the walk meets every
  // component of the scene each frame, and most are neither.
  enum class Kind : std::uint8_t { Other, Label, Particles };
  std::unordered_map<const std::type_info*, Kind> kinds;
  Kind KindOf(Component& c) {
    const std::type_info* type = &typeid(c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    Kind k = dynamic_cast<Text*>(&c)             ? Kind::Label
             : dynamic_cast<ParticleSystem*>(&c) ? Kind::Particles
                                                 : Kind::Other;
    kinds.emplace(type, k);
    return k;
  }

  void CollectEmitters(GameObject& root) {
    walk.clear();
    walk.push_back(&root);
    while (!walk.empty()) {
      GameObject* o = walk.back();
      walk.pop_back();
      for (auto& c : o->components()) {
        if (c->destroyed()) continue;
        const Kind kind = KindOf(*c);
        if (kind == Kind::Other) continue;
        // A text outside any canvas is a label in the world (fontSize in world units).
        if (kind == Kind::Label) {
          auto* label = static_cast<Text*>(c.get());
          if (label->isActiveAndEnabled() && !o->GetComponent<RectTransform>())
            worldTexts.push_back(label);
          continue;
        }
        auto* ps = static_cast<ParticleSystem*>(c.get());
        if (!ps->enabled()) continue;
        Emitter* e = nullptr;
        for (auto& candidate : emitters)
          if (candidate.system.get() == ps) {
            e = &candidate;
            break;
          }
        Vec2 p = o->transform().position().xy();
        if (!e) {
          Emitter fresh;
          fresh.system = ps;
          fresh.lastPosition = p;
          fresh.random = 0x9E3779B9u * (++emittersMade) | 1u;
          emitters.push_back(std::move(fresh));
          e = &emitters.back();
        }
        e->seen = true;
        e->order = SortingOrderOf(*o);
      }
      // Children in reverse so they pop in sibling order.
      auto& ch = o->children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        if (!(*it)->destroyed() && (*it)->activeSelf()) walk.push_back(it->get());
    }
  }

  void SimulateEmitters(float dt) {
    for (auto& e : emitters) {
      ParticleSystem* ps = e.seen ? e.system.get() : nullptr;
      if (ps) {
        e.color = ps->color;
        e.lifetime = std::max(ps->lifetime, 0.01f);
        e.size = std::max(ps->size, 0.0f);
      }
      for (auto& p : e.particles) {
        p.age += dt;
        p.position += p.velocity * dt;
      }
      std::erase_if(e.particles, [&](const Particle& p) { return p.age >= e.lifetime; });
      if (!ps) {
        e.pending = 0;
        continue;
      }
      Vec2 now = ps->transform().position().xy();
      if (ps->isPlaying() && ps->rate > 0 && dt > 0) {
        e.pending += ps->rate * dt;
        int n = static_cast<int>(e.pending);
        e.pending -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
          // Spread over the path of this frame so a fast object leaves an even trail; the
          // newest dot is at the object, older ones have aged accordingly.
          float t = static_cast<float>(i + 1) / static_cast<float>(n);
          Particle p;
          p.position = e.lastPosition + (now - e.lastPosition) * t;
          p.age = dt * (1 - t);
          float angle = RandomUnit(e.random) * 2 * kPi;
          float speed = e.size * (0.5f + RandomUnit(e.random));
          p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
          p.position += p.velocity * p.age;
          e.particles.push_back(p);
        }
        std::size_t cap = std::min<std::size_t>(
            kMaxParticles, static_cast<std::size_t>(std::ceil(ps->rate * e.lifetime)) + 2);
        if (e.particles.size() > cap)
          e.particles.erase(
              e.particles.begin(),
              e.particles.begin() + static_cast<std::ptrdiff_t>(e.particles.size() - cap));
      } else {
        e.pending = 0;
      }
      e.lastPosition = now;
    }
    std::erase_if(emitters, [](const Emitter& e) { return !e.seen && e.particles.empty(); });
  }

  void DrawEmitter(const Emitter& e, const View& v) {
    if (!dot) return;
    for (const Particle& p : e.particles) {
      float t = Clamp01(p.age / e.lifetime);
      float px = e.size * v.ppu * (1 - 0.4f * t);
      if (px < 0.5f) continue;
      SDL_FPoint c = ToScreen(v, p.position);
      if (OffScreen(c, px)) continue;
      SDL_FRect dst{c.x - px * 0.5f, c.y - px * 0.5f, px, px};
      SDL_SetTextureColorMod(dot, ToByte(e.color.r), ToByte(e.color.g), ToByte(e.color.b));
      SDL_SetTextureAlphaMod(dot, ToByte(e.color.a * (1 - t)));
      SDL_RenderCopyF(renderer, dot, nullptr, &dst);
    }
  }

  // One copy of a texture's `src` pixels onto `dst`, turned by `angle` degrees (clockwise, as
  // SDL counts) about `center` (relative to dst). Unturned and unflipped, it takes SDL's plain
  // scaled blit.
  //
  // The software renderer scales a tinted, blended or flipped copy that reaches outside the
  // output through a buffer the size of its whole destination. So an unturned copy larger than
  // the output (the sea, the arena walls) is cut along texel edges into the part whose texels
  // lie wholly inside the output, scaled straight onto it, and the thin rims of texels the
  // output's edges cut through; texels wholly outside are dropped. The cuts are rounded to
  // whole pixels so the parts meet without a gap. Smaller copies stay whole: cutting moves
  // their visible part by up to a pixel (large ones are drawn from a kept stretched copy
  // instead, see BlitStretched).
  void Blit(SDL_Texture* t, SDL_Rect src, SDL_FRect dst, double angle, SDL_FPoint center,
            int flip) {
    if (angle == 0 && (dst.w > static_cast<float>(outW) || dst.h > static_cast<float>(outH))) {
      const float sx = dst.w / static_cast<float>(src.w), sy = dst.h / static_cast<float>(src.h);
      const float x0 = std::max(dst.x, 0.0f),
                  x1 = std::min(dst.x + dst.w, static_cast<float>(outW));
      const float y0 = std::max(dst.y, 0.0f),
                  y1 = std::min(dst.y + dst.h, static_cast<float>(outH));
      if (x1 <= x0 || y1 <= y0) return;
      // Texel indices from the destination's left (top): the first texel that shows, the first
      // wholly inside, the first past those wholly inside, the first past all that show.
      auto cuts = [](float lo, float hi, float origin, float scale, int count, int(&c)[4]) {
        const float a = (lo - origin) / scale, b = (hi - origin) / scale;
        c[0] = std::clamp(static_cast<int>(std::floor(a)), 0, count);
        c[3] = std::clamp(static_cast<int>(std::ceil(b)), c[0], count);
        c[1] = std::clamp(static_cast<int>(std::ceil(a)), c[0], c[3]);
        c[2] = std::clamp(static_cast<int>(std::floor(b)), c[1], c[3]);
      };
      int cx[4], cy[4];
      cuts(x0, x1, dst.x, sx, src.w, cx);
      cuts(y0, y1, dst.y, sy, src.h, cy);
      auto edgeX = [&](int i) { return std::round(dst.x + static_cast<float>(cx[i]) * sx); };
      auto edgeY = [&](int j) { return std::round(dst.y + static_cast<float>(cy[j]) * sy); };
      const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          const int nx = cx[i + 1] - cx[i], ny = cy[j + 1] - cy[j];
          if (nx <= 0 || ny <= 0) continue;
          SDL_Rect part{src.x + (mirrorX ? src.w - cx[i + 1] : cx[i]),
                        src.y + (mirrorY ? src.h - cy[j + 1] : cy[j]), nx, ny};
          SDL_FRect to{edgeX(i), edgeY(j), edgeX(i + 1) - edgeX(i), edgeY(j + 1) - edgeY(j)};
          if (to.w <= 0 || to.h <= 0) continue;
          if (flip == 0)
            SDL_RenderCopyF(renderer, t, &part, &to);
          else
            SDL_RenderCopyExF(renderer, t, &part, &to, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
      return;
    }
    if (angle == 0 && flip == 0) {
      SDL_RenderCopyF(renderer, t, &src, &dst);
      return;
    }
    SDL_RenderCopyExF(renderer, t, &src, &dst, angle, &center, static_cast<SDL_RendererFlip>(flip));
  }

  // A texture of one colour, unturned: neither flips nor scrolling change it, and it looks the
  // same stretched over any part of its rectangle, so only the pixels it covers on the output
  // are drawn. The software renderer places a copy at whole pixels, truncating its position
  // and size; a copy larger than the output has its edges rounded, as Blit does when it cuts
  // one. The part on the output is cut from those.
  void BlitFlat(SDL_Texture* t, SDL_Rect src, SDL_FRect dst, const SpriteTexture& tex,
                const Color& tint, Uint8 alpha, SDL_BlendMode mode) {
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) {
      SDL_RenderCopyF(renderer, t, &src, &dst);
      return;
    }
    int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), right = x + w, bottom = y + h;
    if (dst.w > static_cast<float>(outW) || dst.h > static_cast<float>(outH)) {
      x = static_cast<int>(std::lround(dst.x));
      y = static_cast<int>(std::lround(dst.y));
      right = static_cast<int>(std::lround(dst.x + dst.w));
      bottom = static_cast<int>(std::lround(dst.y + dst.h));
    }
    const int x0 = std::max(x, 0), x1 = std::min(right, outW);
    const int y0 = std::max(y, 0), y1 = std::min(bottom, outH);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_FRect part{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                   static_cast<float>(y1 - y0)};
    // A large part comes from a fill of the tinted colour, tinted as the software renderer
    // tints (each channel times its modulation, over 255). SDL blends an untinted copy with
    // its own rounding: the result may differ from the tinted copy's by a level or two (three
    // at most seen over the deep water).
    constexpr int kMinFillArea = 64 * 1024;
    if ((x1 - x0) * (y1 - y0) < kMinFillArea) {
      SDL_RenderCopyF(renderer, t, &src, &part);
      return;
    }
    auto mod = [](float texel, Uint8 by) {
      return static_cast<std::uint32_t>(ToByte(texel)) * by / 255u;
    };
    const std::uint32_t argb =
        mod(tex.color.a, alpha) << 24 | mod(tex.color.r, ToByte(tint.r)) << 16 |
        mod(tex.color.g, ToByte(tint.g)) << 8 | mod(tex.color.b, ToByte(tint.b));
    if (SDL_Texture* fill = FillOf(argb)) {
      SDL_SetTextureBlendMode(fill, mode);
      const SDL_Rect from{0, 0, x1 - x0, y1 - y0};
      SDL_RenderCopyF(renderer, fill, &from, &part);
      return;
    }
    SDL_RenderCopyF(renderer, t, &src, &part);
  }

  // An unturned, unflipped copy of a whole texture: the software renderer places it at whole
  // pixels (position and size truncated), stretches the texture to that size and blends the
  // result over the output, all of it, even the parts off screen. A sprite of some size keeps
  // its last stretched copy and draws from it while its size in pixels stays: the same pixels,
  // and only those that show are blended. Copies wider or taller than the output stay with
  // Blit, whose cuts place them a little differently. One size per sprite and frame: a sprite
  // drawn at several sizes at once takes the plain path for the others.
  bool BlitStretched(SpriteTexture& tex, SDL_FRect dst) {
    constexpr long kMinArea = 16 * 1024;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    const long area = static_cast<long>(w) * h;
    if (area < kMinArea || dst.w > static_cast<float>(outW) || dst.h > static_cast<float>(outH) ||
        tex.argb.empty())
      return false;
    if (tex.scaledW != w || tex.scaledH != h || !tex.scaled) {
      if (tex.scaledUsed == frame) return false;
      if (tex.scaled) SDL_DestroyTexture(tex.scaled);
      tex.scaled = nullptr;
      tex.scaledW = tex.scaledH = 0;
      SDL_Texture* t =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!t) return false;
      void* pixels = nullptr;
      int pitch = 0;
      bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
      if (ok) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
            tex.argb.data(), tex.width, tex.height, 32, tex.width * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        SDL_UnlockTexture(t);
      }
      if (!ok) {
        SDL_DestroyTexture(t);
        return false;
      }
      tex.scaled = t;
      tex.scaledW = w;
      tex.scaledH = h;
    }
    tex.scaledUsed = frame;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(tex.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex.texture, &a);
    SDL_GetTextureBlendMode(tex.texture, &mode);
    SDL_SetTextureColorMod(tex.scaled, r, g, b);
    SDL_SetTextureAlphaMod(tex.scaled, a);
    SDL_SetTextureBlendMode(tex.scaled, mode);
    const SDL_FRect at{static_cast<float>(static_cast<int>(dst.x)),
                       static_cast<float>(static_cast<int>(dst.y)), static_cast<float>(w),
                       static_cast<float>(h)};
    SDL_RenderCopyF(renderer, tex.scaled, nullptr, &at);
    return true;
  }

  void CollectPoses(Engine& engine) {
    posed.clear();
    anyPosed = false;
    for (Animator* a : engine.render().animators()) {
      Posed p;
      p.pose = a->Pose();
      p.rest = p.pose.IsRest();
      if (!p.rest) {
        const Transform& t = a->transform();
        p.origin = t.position().xy();
        Vec3 right = t.right();
        p.radians = std::atan2(right.y, right.x);
        Vec3 sc = t.lossyScale();
        p.scale = {sc.x, sc.y};
        // A flat object has no local units to pose in.
        if (std::fabs(sc.x) < 1e-6f || std::fabs(sc.y) < 1e-6f) p.rest = true;
        anyPosed = anyPosed || !p.rest;
      }
      posed.emplace(&a->gameObject(), p);
    }
  }

  const Posed* PoseOf(const GameObject& o) const {
    for (const GameObject* at = &o; at; at = at->parent()) {
      auto it = posed.find(at);
      if (it != posed.end()) return it->second.rest ? nullptr : &it->second;
    }
    return nullptr;
  }

  void DrawSprite(SpriteRenderer& r, const View& v) {
    const Transform& tr = r.transform();
    Vec3 scale = tr.lossyScale();
    Vec2 world = r.sprite->worldSize();
    float w = world.x * std::fabs(scale.x) * v.ppu, h = world.y * std::fabs(scale.y) * v.ppu;
    if (w < 0.01f || h < 0.01f) return;
    Vec2 position = tr.position().xy();
    SDL_FPoint at = ToScreen(v, position);
    // A pose moves a sprite by a fraction of its animator's size at most: a wider margin here,
    // the exact test once posed.
    if (OffScreen(at, 2 * (w + h))) return;
    Vec3 right = tr.right();
    float radians = std::atan2(right.y, right.x);
    float alpha = r.color.a;
    if (const Posed* p = anyPosed ? PoseOf(r.gameObject()) : nullptr) {
      const AnimatorPose& pose = p->pose;
      // Into the animator's local units, posed there, and back.
      Vec2 d = position - p->origin;
      float c = std::cos(-p->radians), s = std::sin(-p->radians);
      Vec2 local{(c * d.x - s * d.y) / p->scale.x, (s * d.x + c * d.y) / p->scale.y};
      local = {local.x * pose.scale.x + pose.shift.x, local.y * pose.scale.y + pose.shift.y};
      Vec2 u{local.x * p->scale.x, local.y * p->scale.y};
      float turned = p->radians + pose.degrees * kDeg2Rad;
      c = std::cos(turned);
      s = std::sin(turned);
      position = p->origin + Vec2{c * u.x - s * u.y, s * u.x + c * u.y};
      at = ToScreen(v, position);
      // The sprite's own axes stretch by the pose's scale seen along them.
      float rel = radians - p->radians;
      float cr = std::cos(rel), sr = std::sin(rel);
      w *= std::hypot(pose.scale.x * cr, pose.scale.y * sr);
      h *= std::hypot(pose.scale.x * sr, pose.scale.y * cr);
      radians += pose.degrees * kDeg2Rad;
      alpha *= pose.alpha;
    }
    if (OffScreen(at, w + h)) return;
    float offsetX = 0, offsetY = 0;
    if (!r.materialFloats.empty()) {
      auto it = r.materialFloats.find(std::string_view("_Cutoff"));
      if (it != r.materialFloats.end()) alpha *= 1 - Clamp01(it->second);
      it = r.materialFloats.find(std::string_view("_OffsetX"));
      if (it != r.materialFloats.end()) offsetX = it->second - std::floor(it->second);
      it = r.materialFloats.find(std::string_view("_OffsetY"));
      if (it != r.materialFloats.end()) offsetY = it->second - std::floor(it->second);
    }
    if (alpha <= 0) return;
    SpriteTexture* tex = TextureOf(r.sprite);
    if (!tex || !tex->texture || tex->clear) return;
    bool flipH = (scale.x < 0) != r.flipX, flipV = (scale.y < 0) != r.flipY;
    Vec2 pivot = r.sprite->pivot;
    if (flipH) pivot.x = 1 - pivot.x;
    if (flipV) pivot.y = 1 - pivot.y;
    SDL_FPoint center{pivot.x * w, (1 - pivot.y) * h};
    SDL_FRect dst{at.x - center.x, at.y - center.y, w, h};
    double angle = -radians * kRad2Deg;  // SDL turns clockwise, y down
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    const Uint8 alphaByte = ToByte(alpha);
    SDL_SetTextureColorMod(tex->texture, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b));
    SDL_SetTextureAlphaMod(tex->texture, alphaByte);
    // Blending an opaque copy gives what copying it does, at several times the cost.
    SDL_SetTextureBlendMode(
        tex->texture, tex->opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int tw = tex->width, th = tex->height;
    if (tex->flat && angle == 0) {
      BlitFlat(tex->texture, {0, 0, tw, th}, dst, *tex, r.color, alphaByte,
               tex->opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      return;
    }
    // A scrolled texture repeats across the rectangle: the column at x (0 to 1 from the left of
    // the unflipped picture) shows texture column x + offsetX, the row at height y (0 to 1 up)
    // texture row y + offsetY, both wrapped. Whole texels: SDL takes whole source rectangles.
    int cutX = static_cast<int>(std::lround(offsetX * static_cast<float>(tw))) % tw;
    int cutY = static_cast<int>(std::lround(offsetY * static_cast<float>(th))) % th;
    if (cutX == 0 && cutY == 0) {
      if (angle == 0 && flip == 0 && BlitStretched(*tex, dst)) return;
      Blit(tex->texture, {0, 0, tw, th}, dst, angle, center, flip);
      return;
    }
    // Up to four pieces: [from, to) of the source along each axis, placed at `at` of the
    // destination (texel units, before flipping).
    struct Piece {
      int from, to, at;
    };
    const Piece columns[2] = {{cutX, tw, 0}, {0, cutX, tw - cutX}};
    // Source rows count from the top; moving the picture up by cutY rows starts at row th - cutY.
    const Piece rows[2] = {{th - cutY, th, 0}, {0, th - cutY, cutY}};
    const float kx = w / static_cast<float>(tw), ky = h / static_cast<float>(th);
    for (const Piece& row : rows) {
      if (row.to <= row.from) continue;
      for (const Piece& col : columns) {
        if (col.to <= col.from) continue;
        float px = static_cast<float>(flipH ? tw - col.at - (col.to - col.from) : col.at);
        float py = static_cast<float>(flipV ? th - row.at - (row.to - row.from) : row.at);
        SDL_FRect part{dst.x + px * kx, dst.y + py * ky, static_cast<float>(col.to - col.from) * kx,
                       static_cast<float>(row.to - row.from) * ky};
        SDL_FPoint pivotIn{center.x - px * kx, center.y - py * ky};
        Blit(tex->texture, {col.from, row.from, col.to - col.from, row.to - row.from}, part, angle,
             pivotIn, flip);
      }
    }
  }

  void DrawWorld(Engine& engine) {
    Camera* cam = MainCameraOf(engine);
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(renderer);

    for (auto& e : emitters) e.seen = false;
    worldTexts.clear();
    for (auto& root : engine.roots())
      if (!root->destroyed() && root->activeSelf()) CollectEmitters(*root);
    SimulateEmitters(Clamp(engine.time().deltaTime, 0.0f, 0.25f));
    if (!cam || cam->orthographicSize <= 0) return;

    View v{cam->transform().position().xy(), outH / (2 * cam->orthographicSize)};
    CollectPoses(engine);
    const auto& renderers = engine.render().renderers();
    items.clear();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      SpriteRenderer* r = renderers[i];
      if (!r->sprite || !r->isActiveAndEnabled()) continue;
      items.push_back({r->sortingOrder, 1, static_cast<int>(i), i});
    }
    for (std::size_t i = 0; i < emitters.size(); ++i)
      if (!emitters[i].particles.empty())
        items.push_back({emitters[i].order, 0, static_cast<int>(i), i});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.kind != b.kind) return a.kind < b.kind;
      return a.seq < b.seq;
    });
    for (const Item& it : items) {
      if (it.kind == 0)
        DrawEmitter(emitters[it.index], v);
      else
        DrawSprite(*renderers[it.index], v);
    }
    for (Text* label : worldTexts) DrawWorldText(*label, v);
  }

  // A world label: centred on its object, with a soft shadow so it reads on any water.
  void DrawWorldText(const Text& text, const View& v) {
    if (text.text.empty() || text.color.a <= 0 || !StartText()) return;
    int px = static_cast<int>(std::lround(text.fontSize * v.ppu));
    if (px < 6 || px > 400) return;
    SDL_FPoint at = ToScreen(v, text.transform().position().xy());
    if (OffScreen(at, static_cast<float>(px) * 4)) return;
    const TextTexture* tex = TextOf(text.text, px, Text::Align::Center);
    if (!tex) return;
    float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    SDL_FRect dst{std::round(at.x - w * 0.5f), std::round(at.y - h * 0.5f), w, h};
    float shadow = std::max(1.0f, std::round(px / 14.0f));
    SDL_FRect back{dst.x + shadow, dst.y + shadow, w, h};
    SDL_SetTextureColorMod(tex->texture, 0, 20, 40);
    SDL_SetTextureAlphaMod(tex->texture, ToByte(text.color.a * 0.6f));
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &back);
    SDL_SetTextureColorMod(tex->texture, ToByte(text.color.r), ToByte(text.color.g),
                           ToByte(text.color.b));
    SDL_SetTextureAlphaMod(tex->texture, ToByte(text.color.a));
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
  }

  // ---- interface ---------------------------------------------------------------------

  struct UiScale {
    float x, y;  // output pixels per render pixel
    int renderHeight;
  };
  // What the animators above an element do to it: output rectangles map to
  // offset + scale * point, and alphas are multiplied by `alpha`.
  struct UiPose {
    float offsetX = 0, offsetY = 0, scale = 1, alpha = 1;
    SDL_FRect Apply(const SDL_FRect& r) const {
      return {offsetX + r.x * scale, offsetY + r.y * scale, r.w * scale, r.h * scale};
    }
  };
  SDL_FRect ToSdl(const Rect& r, const UiScale& s) const {
    return {r.x * s.x, (static_cast<float>(s.renderHeight) - (r.y + r.height)) * s.y, r.width * s.x,
            r.height * s.y};
  }

  // The point a turned element turns about, relative to its rectangle's top left on the output.
  static SDL_FPoint TurnCentre(const SDL_FRect& dst, const RectTransform& rt) {
    return {dst.w * rt.pivot.x, dst.h * (1 - rt.pivot.y)};
  }

  void DrawImage(const Image& img, const RectTransform& rt, const UiScale& s, const UiPose& pose) {
    Color c = img.color;
    c.a *= pose.alpha;
    if (c.a <= 0) return;
    float turn = 0;
    SDL_FRect dst = ToSdl(rt.ScreenRect(&turn), s);
    // SDL turns clockwise on a y-down output; the interface counts counter-clockwise.
    const double angle = -static_cast<double>(turn);
    const SDL_FPoint centre = TurnCentre(dst, rt);
    float fill = img.filled ? Clamp01(img.fillAmount) : 1.0f;
    dst.w *= fill;
    dst = pose.Apply(dst);
    if (dst.w <= 0 || dst.h <= 0) return;
    if (img.sprite) {
      const SpriteTexture* tex = TextureOf(img.sprite);
      if (!tex || !tex->texture) return;
      SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tex->width * fill))),
                   tex->height};
      SDL_SetTextureColorMod(tex->texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
      SDL_SetTextureAlphaMod(tex->texture, ToByte(c.a));
      SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
      if (angle == 0)
        SDL_RenderCopyF(renderer, tex->texture, &src, &dst);
      else
        SDL_RenderCopyExF(renderer, tex->texture, &src, &dst, angle, &centre, SDL_FLIP_NONE);
      return;
    }
    if (angle != 0 && white) {
      SDL_SetTextureColorMod(white, ToByte(c.r), ToByte(c.g), ToByte(c.b));
      SDL_SetTextureAlphaMod(white, ToByte(c.a));
      SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
      SDL_RenderCopyExF(renderer, white, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
      return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderFillRectF(renderer, &dst);
  }

  void DrawText(const Text& text, const RectTransform& rt, float canvasScale, const UiScale& s,
                const UiPose& pose) {
    const float alpha = text.color.a * pose.alpha;
    if (text.text.empty() || alpha <= 0 || !StartText()) return;
    int px = static_cast<int>(std::lround(text.fontSize * canvasScale * s.y));
    if (px < 1) return;
    const TextTexture* tex = TextOf(text.text, px, text.alignment);
    if (!tex) return;
    float turn = 0;
    SDL_FRect box = ToSdl(rt.ScreenRect(&turn), s);
    float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    float x = text.alignment == Text::Align::Left    ? box.x
              : text.alignment == Text::Align::Right ? box.x + box.w - w
                                                     : box.x + (box.w - w) * 0.5f;
    float y = box.y + (box.h - h) * 0.5f;
    // Whole pixels keep glyphs sharp; a posed text (a panel popping up) is stretched instead.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    if (pose.scale != 1) dst = pose.Apply(SDL_FRect{x, y, w, h});
    SDL_SetTextureColorMod(tex->texture, ToByte(text.color.r), ToByte(text.color.g),
                           ToByte(text.color.b));
    SDL_SetTextureAlphaMod(tex->texture, ToByte(alpha));
    if (turn == 0) {
      SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
      return;
    }
    // Turned with its box, about the box's pivot.
    const SDL_FPoint pivot = TurnCentre(box, rt);
    const SDL_FPoint centre{box.x + pivot.x - dst.x, box.y + pivot.y - dst.y};
    SDL_RenderCopyExF(renderer, tex->texture, nullptr, &dst, -static_cast<double>(turn), &centre,
                      SDL_FLIP_NONE);
  }

  void DrawObject(const GameObject& o, const Canvas& canvas, float canvasScale, const UiScale& s,
                  UiPose pose) {
    const RectTransform* rt = nullptr;
    for (auto& c : o.components()) {
      if (c->destroyed()) continue;
      if (auto* other = dynamic_cast<const Canvas*>(c.get());
          other && other != &canvas && other->enabled())
        return;
      if (!rt) rt = dynamic_cast<const RectTransform*>(c.get());
    }
    // An animator scales its element and everything under it about the element's centre.
    for (auto& c : o.components()) {
      const auto* anim = dynamic_cast<const Animator*>(c.get());
      if (!anim || !rt || c->destroyed()) continue;
      const AnimatorPose p = anim->Pose();
      if (p.IsRest()) continue;
      const SDL_FRect r = pose.Apply(ToSdl(rt->ScreenRect(), s));
      const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, k = p.scale.x;
      // About (cx, cy) after the poses above: q = c + (offset + scale * point - c) * k.
      pose = {cx * (1 - k) + pose.offsetX * k, cy * (1 - k) + pose.offsetY * k, pose.scale * k,
              pose.alpha * p.alpha};
    }
    if (pose.alpha <= 0) return;
    if (rt) {
      for (auto& c : o.components()) {
        if (c->destroyed()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
          if (img->enabled()) DrawImage(*img, *rt, s, pose);
        } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
          if (txt->enabled()) DrawText(*txt, *rt, canvasScale, s, pose);
        }
      }
    }
    for (auto& ch : o.children())
      if (!ch->destroyed() && ch->activeSelf()) DrawObject(*ch, canvas, canvasScale, s, pose);
  }

  // A bright frame around the keyboard's focus, pulsing gently, with a dark rim so it shows on
  // light buttons too.
  void DrawFocusRing(Engine& engine, const UiScale& s) {
    UiInput& ui = engine.ui();
    const Button* b = ui.focused();
    if (!b || !ui.Focusable(*b)) return;
    const auto* rt = b->gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const float unit = std::max(1.0f, std::round(static_cast<float>(outH) / 300.0f));
    const float pulse =
        0.75f + 0.25f * std::sin(static_cast<float>(engine.time().unscaledTime) * 2 * kPi * 1.2f);
    SDL_FRect r = ToSdl(rt->ScreenRect(), s);
    auto outline = [&](float out, float thickness, Color c) {
      const SDL_FRect f{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
      const SDL_FRect edges[] = {
          {f.x, f.y, f.w, thickness},
          {f.x, f.y + f.h - thickness, f.w, thickness},
          {f.x, f.y + thickness, thickness, f.h - 2 * thickness},
          {f.x + f.w - thickness, f.y + thickness, thickness, f.h - 2 * thickness}};
      SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
      SDL_RenderFillRectsF(renderer, edges, 4);
    };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    outline(4 * unit, 1.5f * unit, Color{0.02f, 0.08f, 0.16f, 0.8f});
    outline(2.5f * unit, 2 * unit, Color{1, 0.93f, 0.55f, pulse});
  }

  void DrawInterface(Engine& engine) {
    const auto& all = engine.ui().canvases();
    canvases.clear();
    for (Canvas* c : all)
      if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Insertion sort: stable, and no buffer to allocate for a handful of canvases.
    for (std::size_t i = 1; i < canvases.size(); ++i)
      for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder;
           --j)
        std::swap(canvases[j - 1], canvases[j]);
    UiScale s{static_cast<float>(outW) / static_cast<float>(engine.render().width()),
              static_cast<float>(outH) / static_cast<float>(engine.render().height()),
              engine.render().height()};
    for (Canvas* c : canvases) {
      // Nested canvases take the scale of the outermost one.
      const Canvas* outermost = c;
      for (const GameObject* o = c->gameObject().parent(); o; o = o->parent())
        if (auto* up = o->GetComponent<Canvas>()) outermost = up;
      DrawObject(c->gameObject(), *c, outermost->scaleFactor(), s, UiPose{});
    }
    DrawFocusRing(engine, s);
  }
};

namespace {
int WatchDeviceReset(void* userdata, SDL_Event* e) {
  if (e->type == SDL_RENDER_DEVICE_RESET) static_cast<std::atomic<bool>*>(userdata)->store(true);
  return 0;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {
  SDL_AddEventWatch(WatchDeviceReset, &impl_->deviceReset);
}

SdlRenderer::~SdlRenderer() {
  SDL_DelEventWatch(WatchDeviceReset, &impl_->deviceReset);
  impl_->ClearCaches();
  if (impl_->ttfStarted) TTF_Quit();
}

const std::string& SdlRenderer::textError() const {
  return impl_->textError;
}

void SdlRenderer::ClearCaches() {
  impl_->ClearCaches();
}

void SdlRenderer::Draw(Engine& engine) {
  Impl& m = *impl_;
  if (m.deviceReset.exchange(false)) m.ClearCaches();
  ++m.frame;
  if (m.frame % kSweepEveryFrames == 0) m.SweepSprites();
  if (SDL_GetRendererOutputSize(m.renderer, &m.outW, &m.outH) != 0 || m.outW <= 0 || m.outH <= 0)
    return;
  m.MakeSharedTextures();
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  m.DrawWorld(engine);
  m.DrawInterface(engine);
}

}  // namespace engine
