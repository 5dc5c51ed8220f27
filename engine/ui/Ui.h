#pragma once
// The interface toolkit: a canvas with a landscape reference resolution of 800 x 450 scaled to
// the window, rectangles with anchors, text, images with a fill amount, sliders and buttons,
// and pointer routing to the topmost element under the pointer.
//
// Canvas units: the reference resolution, scaled uniformly to fit the render target (the
// canvas scale factor is min(width / 800, height / 450)). Screen units: pixels, origin bottom
// left, as Input reports them.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom left
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class Canvas : public Behaviour {
 public:
  Vec2 referenceResolution{800, 450};
  int sortingOrder = 0;  // canvases with higher order draw and receive pointers on top
  // Screen pixels per canvas unit.
  float scaleFactor() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Layout of a UI element relative to its parent rectangle (or the canvas). Anchors are
// fractions of the parent; the pivot is a fraction of this rectangle; anchoredPosition and
// sizeDelta are canvas units.
class RectTransform : public Behaviour {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The rectangle in screen pixels (the object's transform scale is applied around the pivot).
  Rect ScreenRect() const;
  // The same in canvas units.
  Rect CanvasRect() const;
  Canvas* canvas() const;
};

// Something drawn in a RectTransform. raycastTarget: it receives and blocks pointers.
class Graphic : public Behaviour {
 public:
  Color color;
  bool raycastTarget = true;
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 24;  // canvas units
  Align alignment = Align::Center;
  Text() { raycastTarget = false; }
};

class Image : public Graphic {
 public:
  Sprite sprite;
  // Horizontal fill from the left, 0 to 1, for meters.
  float fillAmount = 1;
  bool filled = false;
};

struct PointerEvent {
  int pointerId = 0;  // -1 the mouse, otherwise a finger
  Vec2 position;      // screen pixels
  Vec2 pressPosition;
};

// Behaviours that want pointer events implement this; they get them when their object's
// RectTransform is the topmost raycast target under the pointer (down), and then for the rest
// of that press (drag, up) wherever the pointer goes.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Released over the element it was pressed on.
  virtual void OnPointerClick(const PointerEvent&) {}
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  // Kept within [minValue, maxValue].
  void SetValue(float v);
  Event<float> onValueChanged;

 private:
  float value_ = 0;
};

class Button : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
};

// Routes pointer presses to the interface. The engine feeds it from Input at the start of
// each frame; tests call the Pointer* functions directly.
class UiInput {
 public:
  explicit UiInput(class Engine& engine) : engine_(engine) {}
  // Reads the mouse and touches of this frame and sends the matching pointer events.
  void Process();
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  // The topmost raycast target under a screen point, or nullptr.
  RectTransform* Hit(Vec2 screen) const;
  // Whether a press is held on some element (so the world below should ignore it).
  bool IsPointerOverUi(Vec2 screen) const { return Hit(screen) != nullptr; }
  void Add(Canvas* c);
  void Remove(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  struct Press {
    int pointerId;
    Vec2 pressPosition;
    Ref<RectTransform> target;
  };
  class Engine& engine_;
  std::vector<Press> presses_;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
