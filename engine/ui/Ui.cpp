// Placeholder until the interface toolkit lands.
#include "engine/ui/Ui.h"

#include "engine/core/Engine.h"

namespace engine {

float Canvas::scaleFactor() const { return 1; }
void Canvas::OnEnable() { engine().ui().Add(this); }
void Canvas::OnDisable() { engine().ui().Remove(this); }
Rect RectTransform::ScreenRect() const { return {}; }
Rect RectTransform::CanvasRect() const { return {}; }
Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }
void Slider::SetValue(float v) {
  float c = Clamp(v, minValue, maxValue);
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}
void Button::OnPointerDown(const PointerEvent&) {
  if (interactable) onPress.Invoke();
}
void Button::OnPointerUp(const PointerEvent&) {
  if (interactable) onRelease.Invoke();
}
void Button::OnPointerClick(const PointerEvent&) {
  if (interactable) onClick.Invoke();
}
void UiInput::Process() {}
void UiInput::PointerDown(int, Vec2) {}
void UiInput::PointerMove(int, Vec2) {}
void UiInput::PointerUp(int, Vec2) {}
RectTransform* UiInput::Hit(Vec2) const { return nullptr; }
void UiInput::Add(Canvas* c) { canvases_.push_back(c); }
void UiInput::Remove(Canvas* c) { std::erase(canvases_, c); }

}  // namespace engine
