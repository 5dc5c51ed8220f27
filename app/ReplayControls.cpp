/*
 * Turns key presses into the pace of a playback. On each pass of the window loop, Read updates the
 * pause, speed, step and quit state, Frames turns it into a number of engine frames and sets the
 * banner, and Pin holds the window to the render size. Read has to come before the window pumps
 * its events, because it only peeks at the queue.
 */
#include "app/ReplayControls.h"

#include <SDL.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderWorld.h"
#include "scenes/ReplayDesk.h"

namespace app {

void ReplayControls::Read() {
  SDL_PumpEvents();
  std::array<SDL_Event, 64> events;
  // Peeking leaves the presses queued for the window. They must be drained before the next Read,
  // or the same press would count twice.
  const int n = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT,
                               SDL_KEYDOWN, SDL_KEYDOWN);
  for (int i = 0; i < n; ++i) {
    const SDL_KeyboardEvent& k = events[static_cast<std::size_t>(i)].key;
    // Holding Space must not flicker the pause, but holding the right arrow keeps stepping.
    if (k.repeat && k.keysym.scancode != SDL_SCANCODE_RIGHT) continue;
    switch (k.keysym.scancode) {
      case SDL_SCANCODE_SPACE:
      case SDL_SCANCODE_P:
        paused_ = !paused_;
        // Steps still waiting must not carry over into the next pause.
        steps_ = 0;
        break;
      case SDL_SCANCODE_RIGHT:
      case SDL_SCANCODE_N:
        if (paused_) ++steps_;
        break;
      case SDL_SCANCODE_1:
        speed_ = 1;
        break;
      case SDL_SCANCODE_2:
        speed_ = 2;
        break;
      case SDL_SCANCODE_4:
        speed_ = 4;
        break;
      case SDL_SCANCODE_UP:
        // Up goes 1, 2, 4 and stays at 4; Down goes back 4, 2, 1 and stays at 1.
        speed_ = speed_ >= 2 ? 4 : 2;
        break;
      case SDL_SCANCODE_DOWN:
        speed_ = speed_ <= 2 ? 1 : 2;
        break;
      case SDL_SCANCODE_ESCAPE:
        quit_ = true;
        break;
      default:
        break;
    }
  }
}

int ReplayControls::FramesThisTick() {
  if (!paused_) return speed_;
  // While paused, one waiting step is spent per tick, so three quick presses play over three
  // ticks.
  const int n = steps_ > 0 ? 1 : 0;
  steps_ -= n;
  return n;
}

int ReplayControls::Frames(engine::Engine& e, deepfin::ReplayDesk& replays) {
  // Until the recorded match starts, start-up runs one frame per tick whatever was pressed; a
  // pause or quit pressed by then takes effect once it has started.
  if (!replays.playing() || !replays.playbackStarted()) return 1;
  const int frames = replays.playbackDone() ? 0 : FramesThisTick();
  if (quit_) e.Quit();
  replays.SetBanner(Banner(replays.playbackDone()));
  return frames;
}

void ReplayControls::Pin(engine::Window& window, engine::Engine& e,
                         const deepfin::ReplayDesk& replays) {
  if (!replays.playing() || !replays.playbackStarted()) return;
  // Pins again only when the render size has changed since the last time.
  if (pinnedW_ == e.render().width() && pinnedH_ == e.render().height()) return;
  pinnedW_ = e.render().width();
  pinnedH_ = e.render().height();
  window.PinSize(pinnedW_, pinnedH_);
}

std::string ReplayControls::Banner(bool ended) const {
  if (ended) return "Replay - ended";
  if (paused_) return "Replay - paused";
  if (speed_ > 1) return "Replay - " + std::to_string(speed_) + "x";
  return "Replay";
}

}  // namespace app
