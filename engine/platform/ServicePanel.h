#pragma once
// A panel of the platform's own over the game (the desktop's consent form and rating prompt): a
// dimmed screen that takes every pointer, with a box of text lines and buttons in the middle. It
// sits above the game's interface and below a playing video, and is kept across scene loads
// until it is closed. While it is open, Escape is its alone: it runs the panel's Escape action,
// if it has one, and never reaches the game below.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Text;
class Button;

class ServicePanel {
 public:
  static constexpr int kSortingOrder = 900;  // canvases: the game's below, the video's (1000) above

  // Opens a panel named `name` (the root object's name) with a box of `boxSize` canvas units.
  ServicePanel(Engine& engine, const std::string& name, Vec2 boxSize);

  // A line of text centred at `position` (canvas units from the box's centre).
  Text* AddText(const std::string& name, Vec2 position, float fontSize, const std::string& text,
                Color color = {0.1f, 0.12f, 0.16f, 1});
  // A button named `name` showing `label`; `onClick` runs on a click on it.
  Button* AddButton(const std::string& name, Vec2 position, Vec2 size, const std::string& label,
                    Color color, std::function<void()> onClick);
  // What Escape does (nothing by default), such as the way the panel is left without an answer.
  void SetEscape(std::function<void()> action);
  // Keeps the keys of play off the panel (see PlayPanelGuard): for one that comes up by itself,
  // maybe just after a match.
  void GuardFromPlay();
  // Removes every text and button of the box (for the panel's next page).
  void Clear();
  // Destroys the panel at the end of the frame; harmless when it is gone.
  void Close();
  bool open() const { return static_cast<bool>(root_); }

 private:
  Engine& engine_;
  Ref<GameObject> root_;
  Ref<GameObject> box_;
};

}  // namespace engine
