// The sound and music switches and the settings read from the profile, shared by the menu and
// the match scenes.
#include "engine/core/Engine.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundManager.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

using engine::GameObject;

void AddSoundSettings(engine::Engine& e, GameObject* canvas, bool showToggles) {
  SoundManager::Ensure();
  // Sound and music switches in the top corner; each shows its state by its label.
  using engine::Color;
  GameObject* holder = &ui::MakeRect(e, canvas, "Settings", ui::kStretch, {}, {})->gameObject();
  auto* panel = holder->AddComponent<SettingsPanel>();
  auto toggle = [&](const char* name, float y, const char* on, const char* off,
                    engine::Ref<GameObject>& onObj, engine::Ref<GameObject>& offObj) {
    auto* b = ui::MakeButton(e, holder, name, ui::kTopLeft, {90, y}, {150, 34}, "",
                             Color::FromRgba8(30, 110, 190, 200));
    GameObject* onLabel =
        &ui::MakeText(e, &b->gameObject(), "On", ui::kStretch, {}, {}, on, 18)->gameObject();
    GameObject* offLabel = &ui::MakeText(e, &b->gameObject(), "Off", ui::kStretch, {}, {}, off, 18,
                                         Color::FromRgba8(190, 200, 215))
                                ->gameObject();
    onObj = onLabel;
    offObj = offLabel;
    return b;
  };
  engine::Button* sound =
      toggle("Sound", -70, "Sound: on", "Sound: off", panel->soundToggleOn, panel->soundToggleOff);
  engine::Button* music =
      toggle("Music", -110, "Music: on", "Music: off", panel->musicToggleOn, panel->musicToggleOff);
  panel->Wire(sound, music, nullptr, nullptr);
  sound->gameObject().SetActive(showToggles);
  music->gameObject().SetActive(showToggles);
  holder->AddComponent<StartAction>()->action = [panel] { panel->StartingSettings(); };
}

}  // namespace deepfin
