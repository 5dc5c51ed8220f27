// The sound, music, stick-side and fullscreen switches and the settings read from the profile,
// shared by the menu and the match scenes; in the menu also the Privacy button, which opens the
// consent form.
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundManager.h"
#include "scenes/Art.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "services/GDPRScript.h"

namespace deepfin {

using engine::GameObject;

void AddSoundSettings(engine::Engine& e, GameObject* canvas, bool showToggles) {
  SoundManager::Ensure();
  // Two columns under the top of `canvas` (the settings panel's box): sound and music, then
  // the stick's side; each shows its state by its label.
  using engine::Color;
  GameObject* holder = &ui::MakeRect(e, canvas, "Settings", ui::kStretch, {}, {})->gameObject();
  auto* panel = holder->AddComponent<SettingsPanel>();
  auto toggle = [&](const char* name, float y, const char* on, const char* off,
                    engine::Ref<GameObject>& onObj, engine::Ref<GameObject>& offObj) {
    auto* b = ui::MakeButton(e, holder, name, ui::kTop, {-88, y}, {150, 34}, "",
                             Color::FromRgba8(30, 110, 190, 200));
    GameObject* onLabel =
        &ui::MakeText(e, &b->gameObject(), "On", ui::kStretch, {}, {}, on, 18)->gameObject();
    GameObject* offLabel = &ui::MakeText(e, &b->gameObject(), "Off", ui::kStretch, {}, {}, off, 18,
                                         Color::FromRgba8(190, 200, 215))
                                ->gameObject();
    // "Fullscreen: off" is the longest.
    for (GameObject* label : {onLabel, offLabel})
      label->GetComponent<engine::Text>()->bestFit = true;
    onObj = onLabel;
    offObj = offLabel;
    return b;
  };
  engine::Button* sound =
      toggle("Sound", -88, "Sound: on", "Sound: off", panel->soundToggleOn, panel->soundToggleOff);
  engine::Button* music =
      toggle("Music", -128, "Music: on", "Music: off", panel->musicToggleOn, panel->musicToggleOff);
  // The side of the on-screen stick (the boost button takes the other): two buttons, the chosen
  // one lit with a filled mark, the other dim with an empty one.
  auto side = [&](const char* name, float y, const char* label, engine::Ref<GameObject>& onObj,
                  engine::Ref<GameObject>& offObj) {
    auto* b = ui::MakeButton(e, holder, name, ui::kTop, {88, y}, {150, 34}, "",
                             Color::FromRgba8(20, 50, 90, 190));
    GameObject* lit = &ui::MakeImage(e, &b->gameObject(), "On", ui::kStretch, {}, {},
                                     Color::FromRgba8(40, 160, 90, 235), art::RoundedRect(150, 34))
                           ->gameObject();
    ui::MakeText(e, lit, "Label", ui::kStretch, {}, {}, std::string("\u25CF ") + label, 18);
    GameObject* dim =
        &ui::MakeText(e, &b->gameObject(), "Off", ui::kStretch, {}, {},
                      std::string("\u25CB ") + label, 18, Color::FromRgba8(170, 185, 205))
             ->gameObject();
    onObj = lit;
    offObj = dim;
    return b;
  };
  engine::Button* left =
      side("StickLeft", -88, "Stick: left", panel->leftToggleOn, panel->leftToggleOff);
  engine::Button* right =
      side("StickRight", -128, "Stick: right", panel->rightToggleOn, panel->rightToggleOff);
  // The stick's side matters only where the on-screen stick is used; fullscreen only where the
  // platform can switch: beside the sound on a desktop, under both columns (in a taller box)
  // where both show.
  const bool stick = e.input().phoneControls();
  const engine::DisplayMode* display = e.platform().display.get();
  const bool switchable = display && display->Switchable();
  engine::Button* fullscreen =
      toggle("Fullscreen", stick ? -168 : -88, "Fullscreen: on", "Fullscreen: off",
             panel->fullscreenToggleOn, panel->fullscreenToggleOff);
  fullscreen->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x =
      stick ? 0 : 88;
  if (showToggles && stick && switchable) {
    auto* box = canvas->GetComponent<engine::RectTransform>();
    auto* image = canvas->GetComponent<engine::Image>();
    if (box && image) {
      box->sizeDelta.y += 44;
      image->sprite =
          art::RoundedRect(static_cast<int>(box->sizeDelta.x), static_cast<int>(box->sizeDelta.y));
    }
  }
  panel->Wire(sound, music, left, right, fullscreen);
  for (engine::Button* b : {sound, music}) b->gameObject().SetActive(showToggles);
  for (engine::Button* b : {left, right}) b->gameObject().SetActive(showToggles && stick);
  fullscreen->gameObject().SetActive(showToggles && switchable);
  if (showToggles) {
    // The consent form again, to change the answer; beside the panel's Close at the bottom.
    auto* privacy = ui::MakeButton(e, holder, "Privacy", {{0.5f, 0}, {0.5f, 0}}, {80, 34},
                                   {140, 40}, "Privacy", Color::FromRgba8(20, 50, 90, 190));
    privacy->onClick.Add([&e] { GDPRScript::OpenPrivacyForm(e); });
  }
  holder->AddComponent<StartAction>()->action = [panel] { panel->StartingSettings(); };
}

}  // namespace deepfin
