/*
 * Owns the SDL window, its renderer and the open game controllers, and links them to the engine.
 * Open builds them step by step and falls back to software drawing when no accelerated renderer
 * can be made. PumpEvents then drains SDL's queue: it handles quitting, focus, resizing,
 * controllers and F11 itself, and passes each event on to SdlInput::Feed. SyncSize keeps the
 * renderer's size, the engine's render size and the input's screen size the same, which the mouse
 * scaling and flipping depend on.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/RenderWorld.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video could not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window);
  // Each part is noted as soon as it has started, so an early return lets the destructor undo just
  // what was done.
  w->videoStarted_ = true;
  // Controllers are optional: a failure is logged and the window opens without them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    w->controllersStarted_ = true;
  else
    spdlog::warn("game controllers are not available: {}", SDL_GetError());

  w->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 1), std::max(options.height, 1),
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = "cannot open a " + std::to_string(options.width) + " x " +
            std::to_string(options.height) + " window (video driver " +
            (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
            "): " + SDL_GetError();
    return nullptr;
  }
  // Small enough for any desktop, large enough that the interface stays legible.
  SDL_SetWindowMinimumSize(w->window_, std::min(std::max(options.width, 1), 640),
                           std::min(std::max(options.height, 1), 360));
  // The software renderer draws into the window's own pixels; unless told otherwise SDL shows
  // them through an OpenGL texture, loading the GL driver (tens of megabytes, a CPU-drawn one
  // on machines without a GPU) for nothing.
  auto windowPixelsAsTheyAre = [] {
    // Only fills in a missing hint, so a choice already made stands. It has to be set before the
    // renderer is created.
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  };
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0) windowPixelsAsTheyAre();
  // Asks for acceleration first. The fallback below leaves the vsync flag out.
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
  if (!w->renderer_) {
    spdlog::warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
    windowPixelsAsTheyAre();
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->renderer_) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
    // Taken from the renderer that was really made, since the driver hint or the fallback may have
    // led to the software one.
    w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    spdlog::info("window {} x {} pixels, renderer {}", w->pixelWidth(), w->pixelHeight(),
                 info.name ? info.name : "?");
  }
  return w;
}

Window::~Window() {
  // Things go in the reverse order of their making: controllers before their subsystem, the
  // renderer before its window, and video last. The tests allow for a window that Open gave up
  // halfway.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::pixelWidth() const {
  int w = 0, h = 0;
  // Measured in output pixels, not window units: on a display with a scale of 2, a window 1280
  // wide can give 2560. If the call fails, the result is 0.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

bool Window::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit and shares one with ordinary fullscreen,
  // so all of them must match; a plain non-zero test would accept either mode.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Returns true when the window is already in the wanted state, and false only when SDL refuses the
// switch.
bool Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return true;
  // Must be read before the switch, while the window still has its windowed size.
  if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
    return false;
  }
  // Not every video driver gives the window its old size back.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Zero means no windowed size was ever noted, and then the window is left as it is. Otherwise a
  // window that was 1280 x 720 and comes back as 1920 x 1080 is set to 1280 x 720 again.
  if (!on && windowedW_ > 0 && windowedH_ > 0 && (w != windowedW_ || h != windowedH_))
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
  return true;
}

// Fixes the renderer's logical size. SyncSize prefers it to the real output size, so the engine
// keeps w x h when the window is resized; the engine learns of it at the next SyncSize.
void Window::PinSize(int w, int h) {
  if (SDL_RenderSetLogicalSize(renderer_, w, h) != 0)
    spdlog::warn("cannot lay the window out for {} x {}: {}", w, h, SDL_GetError());
}

void Window::SyncSize(Engine& engine) {
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(renderer_, &w, &h);
  // Without a logical size the call inside the condition fills w and h with the output size. If
  // that fails or is empty, the engine keeps its last good size and never gets a zero.
  if ((w <= 0 || h <= 0) && (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0))
    return;
  // The render size is compared too, so the size is sent again if the engine's own no longer
  // matches, even though the window has not changed.
  if (w == syncedW_ && h == syncedH_ && engine.render().width() == w &&
      engine.render().height() == h)
    return;
  syncedW_ = w;
  syncedH_ = h;
  engine.render().SetSize(w, h);
  engine.input().SetScreenSize(w, h);
}

void Window::PumpEvents(Engine& engine) {
  // Done before any event is read, so the first mouse position is already flipped with the current
  // height.
  SyncSize(engine);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine.Quit();
        break;
      case SDL_WINDOWEVENT:
        // One resize can bring both events; the second SyncSize then finds nothing changed and
        // returns early.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          SyncSize(engine);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                 e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                 e.window.event == SDL_WINDOWEVENT_HIDDEN)
          engine.SetFocus(false);  // not every window manager takes the focus of a hidden window
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          engine.SetFocus(true);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        engine.SetFocus(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.SetFocus(true);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, good only for opening. The handle is kept because SDL
        // sends a controller's events only while it is open.
        if (controllersStarted_) {
          if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
            controllers_.push_back(c);
          else
            spdlog::warn("cannot open game controller {}: {}", e.cdevice.which, SDL_GetError());
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // `which` is the instance id here, not the device index.
        std::erase_if(controllers_, [&](SDL_GameController* c) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which)
            return false;
          // Closed before erase_if drops it from the list, which holds the only pointer kept here.
          SDL_GameControllerClose(c);
          return true;
        });
        break;
      case SDL_KEYDOWN:
        // Held keys repeat: one press, one switch.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          SetFullscreen(!fullscreen());
          // Takes up the new size at once, so events later in the queue are already handled with
          // it.
          SyncSize(engine);
        }
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Mouse events come in window units; the engine counts output pixels.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // Skipped when the units already match or no size has been synced. For a window 1280 units
        // wide with 2560 output pixels, fx is 2 and an x of 100 becomes 200.
        if (ww > 0 && wh > 0 && syncedW_ > 0 && (ww != syncedW_ || wh != syncedH_)) {
          float fx = static_cast<float>(syncedW_) / static_cast<float>(ww);
          float fy = static_cast<float>(syncedH_) / static_cast<float>(wh);
          if (e.type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(static_cast<float>(e.motion.x) * fx);
            e.motion.y = static_cast<Sint32>(static_cast<float>(e.motion.y) * fy);
            e.motion.xrel = static_cast<Sint32>(static_cast<float>(e.motion.xrel) * fx);
            e.motion.yrel = static_cast<Sint32>(static_cast<float>(e.motion.yrel) * fy);
          } else {
            e.button.x = static_cast<Sint32>(static_cast<float>(e.button.x) * fx);
            e.button.y = static_cast<Sint32>(static_cast<float>(e.button.y) * fy);
          }
        }
        break;
      }
      default:
        break;
    }
    // Comes after the switch so that it sees the scaled positions. Events handled above pass
    // through as well: a removed controller is closed there, and its stick and buttons are
    // released here.
    SdlInput::Feed(e, engine.input());
  }
}

void Window::Present() {
  // With vsync on, this can wait for the display's next refresh.
  SDL_RenderPresent(renderer_);
}

}  // namespace engine
