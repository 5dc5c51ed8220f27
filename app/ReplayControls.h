#pragma once
// The keys of a playback in a window, taken from the window's own key events (the game's input
// is the recording's meanwhile): Space or P pauses and resumes, Right or N runs one frame while
// paused, 1, 2 and 4 set the speed (Up and Down step through them), Escape ends the playback.

#include <string>

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace deepfin {
class ReplayDesk;
}

namespace app {

class ReplayControls {
 public:
  // Looks at the key presses waiting in SDL's queue, leaving them there for the window: call it
  // before the window's events are pumped.
  void Read();
  // The frames to run for this shown frame of the window: 1 but in a playback that has begun;
  // there also words the banner and ends the run on Escape.
  int Frames(engine::Engine& e, deepfin::ReplayDesk& replays);
  // Lays the window out for the recorded screen once a playback has set it (after its frames).
  void Pin(engine::Window& window, engine::Engine& e, const deepfin::ReplayDesk& replays);
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  bool quit() const { return quit_; }
  // "Replay", with the speed or the pause when not playing at 1x.
  std::string Banner(bool ended) const;

 private:
  // How many frames of the recording to run for this shown frame.
  int FramesThisTick();

  bool paused_ = false;
  int speed_ = 1;
  int steps_ = 0;  // single frames asked for while paused
  bool quit_ = false;
  int pinnedW_ = 0, pinnedH_ = 0;  // the recorded screen the window is laid out for
};

}  // namespace app
