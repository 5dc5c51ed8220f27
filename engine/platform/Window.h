#pragma once
// The desktop window: SDL's video, events and game controller subsystems, a resizable window
// (landscape, 1280 x 720 by default) and a renderer (accelerated, else software; the environment's
// SDL_RENDER_DRIVER=software asks for the software one, which shows the window's pixels without
// OpenGL). PumpEvents feeds the platform's events to an Engine; draw with SdlRenderer on
// renderer() and call Present. F11 switches between the window and desktop fullscreen (the
// desktop's own mode, no mode change); the engine's render size follows either way, so cameras
// and canvases fit.
//
// Screen pixels are the renderer's output pixels (which differ from window units on high-DPI
// screens): the engine's render size and Input's screen height follow them, and mouse
// positions are scaled to them before Input sees them.

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;

namespace engine {

class Engine;

struct WindowOptions {
  std::string title = "deepfin";
  int width = 1280, height = 720;  // window units
  bool vsync = true;
};

class Window {
 public:
  // Returns nullptr and sets `error` to what failed when SDL or the window cannot start. A game
  // controller subsystem that cannot start is only logged: the window works without it.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // False when the software fallback is in use.
  bool accelerated() const { return accelerated_; }
  // Renderer output size in pixels.
  int pixelWidth() const;
  int pixelHeight() const;

  // Lays every frame out for `w` x `h` pixels whatever the window's size, scaled to fit with
  // bars at the sides: a playback shows the screen it was recorded on. 0 x 0 follows the window
  // again.
  void PinSize(int w, int h);

  bool fullscreen() const;
  // Desktop fullscreen on or off; the size change reaches the engine at the next PumpEvents.
  // Returns false, logging why, when SDL refuses.
  bool SetFullscreen(bool on);

  // Takes every pending SDL event: input goes to engine.input() (through SdlInput), a size change
  // to engine.render().SetSize and input().SetScreenHeight (also when first called), focus lost
  // (also the window minimised or hidden) and gained, and the app going to the background and
  // back, to engine.SetFocus, a quit
  // request to engine.Quit(); game controllers are opened as they are plugged in. F11 toggles
  // fullscreen (the key still reaches Input).
  void PumpEvents(Engine& engine);
  // Shows what was drawn on renderer() since the last call.
  void Present();

 private:
  Window() = default;
  void SyncSize(Engine& engine);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
  bool videoStarted_ = false;
  bool controllersStarted_ = false;
  int syncedW_ = 0, syncedH_ = 0;
  int windowedW_ = 0, windowedH_ = 0;  // window units, before fullscreen
  std::vector<_SDL_GameController*> controllers_;
};

}  // namespace engine
