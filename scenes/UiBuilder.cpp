/*
 * Assembles interface objects in layers: a rectangle is a new object with a RectTransform, an
 * image or a label adds its component to such a rectangle, a button adds a label and a Button to
 * an image, and a panel nests a box and a title in a stretched dim. The helpers keep no state
 * between calls; the pointer they return is for the caller to adjust or to use as the next parent.
 */
#include "scenes/UiBuilder.h"

#include "engine/render/Animator.h"
#include "presentation/PlayAnimationOnEnable.h"
#include "scenes/Art.h"

#include <algorithm>

namespace deepfin::ui {

engine::GameObject* MakeCanvas(engine::Engine& e, const std::string& name, int sortingOrder) {
  engine::GameObject* o = e.CreateObject(name);
  o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

// What `size` means depends on the anchors: where they coincide it is the rectangle's own size,
// where they stretch it is added to the parent's. The storage banner's width of -40 thus gives 800
// - 40 = 760 units.
engine::RectTransform* MakeRect(engine::Engine& e, engine::GameObject* parent,
                                const std::string& name, Anchor a, engine::Vec2 position,
                                engine::Vec2 size) {
  engine::GameObject* o = e.CreateObject(name, parent);
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = a.min;
  r->anchorMax = a.max;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

engine::Image* MakeImage(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                         Anchor a, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                         engine::Sprite sprite) {
  auto* r = MakeRect(e, parent, name, a, position, size);
  auto* img = r->gameObject().AddComponent<engine::Image>();
  img->color = color;
  img->sprite = std::move(sprite);
  return img;
}

engine::Text* MakeText(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                       Anchor a, engine::Vec2 position, engine::Vec2 size, const std::string& text,
                       float fontSize, engine::Color color) {
  auto* r = MakeRect(e, parent, name, a, position, size);
  auto* t = r->gameObject().AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

// The label is made even when it is empty and is the button's first child; the wheel panel relies
// on that to find it.
engine::Button* MakeButton(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                           Anchor a, engine::Vec2 position, engine::Vec2 size,
                           const std::string& label, engine::Color color) {
  engine::Image* img =
      MakeImage(e, parent, name, a, position, size, color,
                art::RoundedRect(static_cast<int>(size.x), static_cast<int>(size.y)));
  // Fit the label: about 0.55 em per character across 85 % of the button.
  float fit = size.x * 0.85f / (0.55f * static_cast<float>(std::max<std::size_t>(1, label.size())));
  // The smaller limit wins: "FREE SPIN" on 210 x 56 could be 25.2 by height and about 36 by width,
  // so it gets 25.2.
  MakeText(e, &img->gameObject(), "Label", kStretch, {}, {}, label, std::min(size.y * 0.45f, fit));
  return img->gameObject().AddComponent<engine::Button>();
}

// Returns the dim, not the box: toggling the dim shows or hides the whole panel, while content
// goes in the box.
engine::GameObject* MakePanel(engine::Engine& e, engine::GameObject* canvas,
                              const std::string& name, const std::string& title) {
  engine::Image* dim = MakeImage(e, canvas, name, kStretch, {}, {}, {0, 0.05f, 0.12f, 0.6f});
  engine::Image* box =
      MakeImage(e, &dim->gameObject(), "Box", kCenter, {0, 0}, {360, 220},
                engine::Color::FromRgba8(20, 70, 120, 252), art::RoundedRect(360, 220));
  MakeText(e, &box->gameObject(), "Title", kTop, {0, -40}, {340, 50}, title, 30);
  // The box pops up each time the panel shows, also over a stopped game.
  auto* pop = box->gameObject().AddComponent<engine::Animator>();
  pop->ignoreTimeScale = true;
  pop->entryState = "PopReady";
  auto* play = box->gameObject().AddComponent<PlayAnimationOnEnable>();
  play->_animationName = "Pop";
  // Showing the dim later enables the box's components again, which starts the pop.
  dim->gameObject().SetActive(false);
  return &dim->gameObject();
}

}  // namespace deepfin::ui
