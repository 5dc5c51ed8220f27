/*
 * Hands out open fonts by pixel size and puts off all setup until the first request. Get runs
 * Start, which brings up SDL_ttf and finds the font file, then searches the open sizes in turn and
 * opens the file on a miss. Both record a failure in error_, and only the first one is logged, so
 * a caller may ask again every frame without flooding the log.
 */
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

template <typename F>
F LoadFontconfigFunction(void* lib, const char* name) {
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
  auto init = LoadFontconfigFunction<InitFn>(lib, "FcInitLoadConfigAndFonts");
  auto parse = LoadFontconfigFunction<ParseFn>(lib, "FcNameParse");
  auto substitute = LoadFontconfigFunction<SubstituteFn>(lib, "FcConfigSubstitute");
  auto defaults = LoadFontconfigFunction<DefaultSubstituteFn>(lib, "FcDefaultSubstitute");
  auto match = LoadFontconfigFunction<MatchFn>(lib, "FcFontMatch");
  auto getString = LoadFontconfigFunction<GetStringFn>(lib, "FcPatternGetString");
  auto destroyPattern = LoadFontconfigFunction<DestroyFn>(lib, "FcPatternDestroy");
  auto destroyConfig = LoadFontconfigFunction<DestroyFn>(lib, "FcConfigDestroy");
  // One missing function gives up the whole lookup; no fontconfig object exists yet, so there is
  // nothing to free.
  if (!init || !parse || !substitute || !defaults || !match || !getString || !destroyPattern ||
      !destroyConfig)
    return {};
  constexpr int kMatchPattern = 0, kResultMatch = 0;
  std::string found;
  void* config = init();
  if (!config) return {};
  if (void* pattern = parse(reinterpret_cast<const unsigned char*>("DejaVu Sans"))) {
    // Both substitutions have to run before the match, which expects a pattern already completed
    // by the configuration and the defaults.
    substitute(config, pattern, kMatchPattern);
    defaults(pattern);
    int result = 0;
    if (void* font = match(config, pattern, &result)) {
      unsigned char* file = nullptr;
      // The string belongs to the font pattern, so it is copied into found before that pattern is
      // destroyed.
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
  // fontconfig answers with its closest font when the family is not installed, hence the check of
  // the file name. The error code overload reports an unreadable path as false instead of
  // throwing.
  if (!matched.empty() && matched.find("DejaVuSans.ttf") != std::string::npos &&
      std::filesystem::is_regular_file(matched, ec))
    return matched;
  if (std::filesystem::is_regular_file(kFontFile, ec)) return kFontFile;
  if (!matched.empty() && std::filesystem::is_regular_file(matched, ec)) return matched;
  return {};
}

}  // namespace

FontCache::~FontCache() {
  // The fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  Clear();
  if (started_) TTF_Quit();
}

bool FontCache::Start() {
  if (started_) return true;
  if (!error_.empty()) return false;
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
  } else {
    started_ = true;
    // Static, so the search runs once per process and every later cache reuses its answer, even an
    // empty one.
    static const std::string file = FindFontFile();
    file_ = file;
    if (file_.empty())
      error_ = std::string("no font: DejaVu Sans is neither known to fontconfig nor at ") +
               kFontFile + " (Debian package fonts-dejavu-core)";
  }
  if (!error_.empty()) {
    spdlog::error("texts are not drawn: {}", error_);
    return false;
  }
  return true;
}

TTF_Font* FontCache::Get(int px, long frame) {
  if (!Start()) return nullptr;
  for (auto& f : fonts_)
    if (f.px == px) {
      f.lastUsed = frame;
      return f.font;
    }
  TTF_Font* font = TTF_OpenFont(file_.c_str(), px);
  if (!font) {
    if (error_.empty()) {
      error_ = "cannot open font " + file_ + ": " + TTF_GetError();
      spdlog::error("texts are not drawn: {}", error_);
    }
    return nullptr;
  }
  // Making room only after a successful open means a failed one costs no cached size. A 17th size
  // closes the font with the lowest lastUsed, so a pointer from an earlier Get may be dead after a
  // Get for another size.
  if (fonts_.size() >= kSize) {
    auto lru = std::min_element(fonts_.begin(), fonts_.end(), [](const Font& a, const Font& b) {
      return a.lastUsed < b.lastUsed;
    });
    // Texts rendered with the closed font stay valid: they are textures.
    TTF_CloseFont(lru->font);
    fonts_.erase(lru);
  }
  fonts_.push_back({px, font, frame});
  return font;
}

void FontCache::Clear() {
  for (auto& f : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
}

}  // namespace engine
