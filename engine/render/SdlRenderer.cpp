/*
 * Runs each frame in a fixed order: free the caches if a device reset was noted, settle the size
 * to draw for, start the texture cache's frame, then let the world pass and the interface pass
 * draw to the same target. The SDL event watch only raises a flag and Draw acts on it, so no
 * texture is freed inside the event callback. Both passes share the texture and text caches held
 * in Impl.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <atomic>

#include "engine/render/DrawTarget.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"

namespace engine {

struct SdlRenderer::Impl {
  explicit Impl(SDL_Renderer* r)
      : renderer(r), textures(r), texts(fonts), world(textures, texts), ui(textures, texts) {}

  SDL_Renderer* renderer;
  bool software = false;
  std::atomic<bool> deviceReset{false};
  long frame = 0;
  // Declared in the order they depend on each other; the passes only borrow the caches.
  FontCache fonts;
  TextureCache textures;
  TextCache texts;
  WorldPass world;
  UiPass ui;

  void ClearCaches() {
    textures.Clear();
    texts.Clear();
    fonts.Clear();
  }
};

namespace {
// SDL may call a watch on whichever thread pushed the event, so this touches nothing but the
// atomic flag.
int WatchDeviceReset(void* userdata, SDL_Event* e) {
  if (e->type == SDL_RENDER_DEVICE_RESET) static_cast<std::atomic<bool>*>(userdata)->store(true);
  return 0;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {
  SDL_RendererInfo info;
  impl_->software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_AddEventWatch(WatchDeviceReset, &impl_->deviceReset);
}

SdlRenderer::~SdlRenderer() {
  // The watch holds a pointer into impl_, so it is removed before impl_ is destroyed.
  SDL_DelEventWatch(WatchDeviceReset, &impl_->deviceReset);
  impl_->ClearCaches();
}

const std::string& SdlRenderer::textError() const {
  return impl_->fonts.textError();
}

void SdlRenderer::ClearCaches() {
  impl_->ClearCaches();
}

void SdlRenderer::Draw(Engine& engine) {
  Impl& m = *impl_;
  // exchange reads and lowers the flag in one step, so a reset reported while the caches are being
  // cleared is kept for the next Draw.
  if (m.deviceReset.exchange(false)) m.ClearCaches();
  DrawTarget target{m.renderer, 1, 1, ++m.frame, m.software};
  if (SDL_GetRendererOutputSize(m.renderer, &target.width, &target.height) != 0 ||
      target.width <= 0 || target.height <= 0)
    return;
  // A pinned layout (Window::PinSize): SDL scales what is drawn for it to the output.
  int logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(m.renderer, &logicalW, &logicalH);
  if (logicalW > 0 && logicalH > 0) {
    target.width = logicalW;
    target.height = logicalH;
  }
  // Remakes the shared white and dot textures after a clear, so it has to come before the passes.
  m.textures.BeginFrame(target.frame);
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  m.world.Draw(engine, target);
  m.ui.Draw(engine, target);
}

}  // namespace engine
