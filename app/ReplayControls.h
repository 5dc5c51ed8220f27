#pragma once
// The keys of a playback in a window, taken from the window's own key events (the game's input
// is the recording's meanwhile): Space or P pauses and resumes, Right or N runs one frame while
// paused, 1, 2 and 4 set the speed (Up and Down step through them), Escape ends the playback.

#include <string>

namespace app {

class ReplayControls {
 public:
  // Looks at the key presses waiting in SDL's queue, leaving them there for the window: call it
  // before the window's events are pumped.
  void Read();
  // How many frames of the recording to run for this shown frame.
  int FramesThisTick();
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  bool quit() const { return quit_; }
  // "Replay", with the speed or the pause when not playing at 1x.
  std::string Banner(bool ended) const;

 private:
  bool paused_ = false;
  int speed_ = 1;
  int steps_ = 0;  // single frames asked for while paused
  bool quit_ = false;
};

}  // namespace app
