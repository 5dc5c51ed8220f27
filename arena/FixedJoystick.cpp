/*
 * Turns pointer positions into a direction vector and moves the handle to match. A press runs the
 * same path as a drag, so the stick steers from the first touch, while start, release and
 * disabling all recentre it.
 */
#include "arena/FixedJoystick.h"

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"

namespace deepfin {

void FixedJoystick::Start() {
  if (IsIOMode(MenuManager::modeSelected) && engine().store().GetInt(Constants::ioTutPref) == 0) {
    if (UiManager::instance && UiManager::instance->ioTut)
      UiManager::instance->ioTut->SetActive(true);
    // Stored even when there was no tutorial object to show, so the next start skips it.
    engine().store().SetInt(Constants::ioTutPref, 1);
  }
  Release();
}

void FixedJoystick::OnDisable() {
  Release();
}

void FixedJoystick::FirstTouch() {
  if (firstTimeWork) return;
  firstTimeWork = true;
  if (UiManager::instance) UiManager::instance->TapToPlayIO();
}

void FixedJoystick::OnPointerDown(const engine::PointerEvent& event) {
  FirstTouch();
  if (GameManager::playerController) GameManager::playerController->inputMagnitude = 1;
  OnDrag(event);
}

void FixedJoystick::OnDrag(const engine::PointerEvent& event) {
  auto* base = GetComponent<engine::RectTransform>();
  if (!base) return;
  engine::Rect screen = base->ScreenRect();
  float radius = screen.width * 0.5f;  // screen pixels
  if (radius <= 0) {
    input_ = {};
    return;
  }
  engine::Vec2 v = (event.position - screen.center()) / radius;
  float length = v.Length();
  // Only the length is cut: with a radius of 100 pixels, a pointer 150 right of centre gives (1.5,
  // 0), then (1, 0).
  if (length > 1) v = v / length;
  input_ = length < deadZone ? engine::Vec2{} : v;
  // Uses v, not input_, so the handle follows the pointer even inside the dead zone.
  if (handle) handle->anchoredPosition = v * (base->CanvasRect().width * 0.5f * handleRange);
}

void FixedJoystick::OnPointerUp(const engine::PointerEvent&) {
  Release();
}

void FixedJoystick::Release() {
  input_ = {};
  if (handle) handle->anchoredPosition = {};
}

}  // namespace deepfin
