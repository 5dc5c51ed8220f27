#pragma once
// Small helpers that assemble interface objects: a canvas, rectangles with anchors, images,
// labels and buttons, in canvas units of the 800 x 450 reference.

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace deepfin::ui {

struct Anchor {
  engine::Vec2 min, max;
};
inline constexpr Anchor kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor kBottomLeft{{0, 0}, {0, 0}};
inline constexpr Anchor kBottomRight{{1, 0}, {1, 0}};
inline constexpr Anchor kTopLeft{{0, 1}, {0, 1}};
inline constexpr Anchor kTopRight{{1, 1}, {1, 1}};
inline constexpr Anchor kTop{{0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor kBottom{{0.5f, 0}, {0.5f, 0}};
inline constexpr Anchor kStretch{{0, 0}, {1, 1}};

engine::GameObject* MakeCanvas(engine::Engine& e, const std::string& name, int sortingOrder = 0);
// A rectangle under `parent` placed by anchor, position (of its centre from the anchor) and size.
engine::RectTransform* MakeRect(engine::Engine& e, engine::GameObject* parent,
                                const std::string& name, Anchor a, engine::Vec2 position,
                                engine::Vec2 size);
engine::Image* MakeImage(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                         Anchor a, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                         engine::Sprite sprite = nullptr);
engine::Text* MakeText(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                       Anchor a, engine::Vec2 position, engine::Vec2 size, const std::string& text,
                       float fontSize, engine::Color color = {1, 1, 1, 1});
// A rounded button with a label; returns the Button.
engine::Button* MakeButton(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                           Anchor a, engine::Vec2 position, engine::Vec2 size,
                           const std::string& label, engine::Color color);
// A dimmed full-screen panel with a box, a title and room for buttons; starts hidden. The box
// pops up each time the panel is shown.
engine::GameObject* MakePanel(engine::Engine& e, engine::GameObject* canvas,
                              const std::string& name, const std::string& title);

}  // namespace deepfin::ui
