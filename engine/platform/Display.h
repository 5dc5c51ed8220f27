#pragma once
// Whether the game's view can switch between a window and the whole screen, and the switch.
// A phone is always full screen and has no switch; the desktop switches its window (also by
// F11, which the window handles itself), and a headless desktop run only keeps the choice.

namespace engine {

class Window;

class DisplayMode {
 public:
  virtual ~DisplayMode() = default;
  // There is a choice to offer the player.
  virtual bool Switchable() const = 0;
  virtual bool Fullscreen() const = 0;
  // False, with nothing changed, when the switch is refused.
  virtual bool SetFullscreen(bool on) = 0;
};

// The desktop: the game's window while one is attached, the choice alone before that. Nothing
// is kept between runs: every run opens in a window.
class DesktopDisplayMode : public DisplayMode {
 public:
  // The window lives until Attach(nullptr).
  void Attach(Window* window) { window_ = window; }
  bool Switchable() const override { return true; }
  bool Fullscreen() const override;
  bool SetFullscreen(bool on) override;

 private:
  Window* window_ = nullptr;
  bool chosen_ = false;
};

// Set by tests; no switch unless `switchable`.
class FakeDisplayMode : public DisplayMode {
 public:
  bool switchable = false;
  bool fullscreen = false;
  int switches = 0;  // accepted calls of SetFullscreen
  bool Switchable() const override { return switchable; }
  bool Fullscreen() const override { return fullscreen; }
  bool SetFullscreen(bool on) override {
    if (!switchable) return false;
    fullscreen = on;
    ++switches;
    return true;
  }
};

}  // namespace engine
