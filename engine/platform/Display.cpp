/*
 * Asks the attached window, or else a stored choice, which switches made through the window leave
 * unchanged.
 */
#include "engine/platform/Display.h"

#include "engine/platform/Window.h"

namespace engine {

bool DesktopDisplayMode::Fullscreen() const {
  return window_ ? window_->fullscreen() : chosen_;
}

bool DesktopDisplayMode::SetFullscreen(bool on) {
  if (window_) return window_->SetFullscreen(on);
  chosen_ = on;
  return true;
}

}  // namespace engine
