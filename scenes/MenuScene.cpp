// The main menu: the player's fish, the wallet, the level and the modes. A plain start page
// until the full menu with shop and rewards exists.
#include <string>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "menu/MenuManager.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundManager.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/UpdateCurrencyText.h"
#include "scenes/Art.h"
#include "scenes/Game.h"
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

void BuildMenuScene(engine::Engine& e) {
  RegisterProfileTemplates(e);
  GlobalManager::Instance();
  e.time().timeScale = 1;
  MenuManager::playerLevel = e.store().GetInt(Constants::playerLevel);
  MenuManager::gameLevel = e.store().GetInt("gameLevel");

  GameObject* camObj = e.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({0, 0, -10});
  camObj->AddComponent<engine::Camera>()->orthographicSize = 5;

  GameObject* bg = e.CreateObject("Background");
  auto* r = bg->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::SeaBackground();
  r->sortingOrder = -100;
  bg->transform().SetLocalScale({0.3f, 0.3f, 1});
  for (float x : {-8.0f, 8.0f}) {
    GameObject* f = e.CreateObject("Floor");
    f->transform().SetPosition({x, -4.6f, 0});
    f->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* fr = f->AddComponent<engine::SpriteRenderer>();
    fr->sprite = art::SeaFloor();
    fr->sortingOrder = -95;
  }

  // The equipped fish, dressed from the profile.
  GameObject* fish = e.CreateObject("Player");
  fish->transform().SetPosition({0, 0.6f, 0});
  fish->transform().SetLocalScale({2.2f, 2.2f, 1});
  fish->AddComponent<PlayerController>();

  using engine::Color;
  GameObject* canvas = ui::MakeCanvas(e, "Menu");
  AddSoundSettings(e, canvas, true);
  ui::MakeText(e, canvas, "Title", ui::kTop, {0, -48}, {400, 70}, "deepfin", 56,
               Color::FromRgba8(255, 245, 200));
  engine::Text* level =
      ui::MakeText(e, canvas, "PlayerLevel", ui::kTopLeft, {110, -30}, {200, 36}, "", 24);
  level->text = "Level " + std::to_string(MenuManager::playerLevel);
  engine::Text* coins = ui::MakeText(e, canvas, "Coins", ui::kTopRight, {-110, -30}, {200, 36}, "0",
                                     24, Color::FromRgba8(255, 210, 60));
  coins->gameObject().AddComponent<UpdateCurrencyText>()->currencyType =
      UpdateCurrencyText::CurrencyType::Coins;
  engine::Text* gems = ui::MakeText(e, canvas, "Gems", ui::kTopRight, {-110, -64}, {200, 36}, "0",
                                    24, Color::FromRgba8(120, 230, 250));
  gems->gameObject().AddComponent<UpdateCurrencyText>()->currencyType =
      UpdateCurrencyText::CurrencyType::Gems;

  struct Entry {
    Modes mode;
    const char* label;
  };
  const Entry entries[] = {{Modes::Tap, "Tap levels"},
                           {Modes::IO, "IO arena"},
                           {Modes::Sword, "Sword arena"},
                           {Modes::UnlimitedIO, "Endless IO"},
                           {Modes::UnlimitedSword, "Endless Sword"}};
  float x = -300;
  for (const Entry& en : entries) {
    auto* b = ui::MakeButton(e, canvas, en.label, {{0.5f, 0}, {0.5f, 0}}, {x, 60}, {140, 52},
                             en.label, Color::FromRgba8(30, 110, 190, 235));
    Modes m = en.mode;
    b->gameObject().AddComponent<ClickAction>()->action = [&e, m] {
      MenuManager::modeSelected = m;
      e.LoadScene(SceneOfMode(m));
    };
    x += 150;
  }
}

}  // namespace deepfin
