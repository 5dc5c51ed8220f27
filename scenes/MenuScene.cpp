// The main menu: the player's fish, the wallet, the level and the modes. A plain start page
// until the full menu with shop and rewards exists.
#include <string>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "menu/MenuManager.h"
#include "presentation/OffsetMover.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundManager.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/UpdateCurrencyText.h"
#include "scenes/Art.h"
#include "scenes/Game.h"
#include "scenes/MatchParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "services/AdsManager.h"

namespace deepfin {

using engine::GameObject;

void BuildMenuScene(engine::Engine& e) {
  RegisterProfileTemplates(e);
  GlobalManager::Instance();
  EnsureServices(e);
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
    // The weed drifts slowly by, as if the fish were swimming on the spot.
    auto* drift = f->AddComponent<OffsetMover>();
    drift->mat = fr;
    drift->offsetX = 0.02f;
  }
  BuildMenuDecor(e);

  // The equipped fish, dressed from the profile.
  GameObject* fish = e.CreateObject("Player");
  fish->transform().SetPosition({0, 0.6f, 0});
  fish->transform().SetLocalScale({2.2f, 2.2f, 1});
  fish->AddComponent<PlayerController>();
  // It swims on the spot while the menu is open.
  fish->AddComponent<StartAction>()->action = [fish] {
    if (auto* a = fish->GetComponentInChildren<engine::Animator>(true)) a->SetBool("loop", true);
  };

  using engine::Color;
  GameObject* canvas = ui::MakeCanvas(e, "Menu");
  AddSoundSettings(e, canvas, true);
  ui::MakeText(e, canvas, "Title", ui::kTop, {0, -48}, {400, 70}, "deepfin", 56,
               Color::FromRgba8(255, 245, 200));
  engine::Text* level =
      ui::MakeText(e, canvas, "PlayerLevel", ui::kTopLeft, {110, -30}, {200, 36}, "", 24);
  level->text = "Level " + std::to_string(MenuManager::playerLevel);
  // The wallet: an icon and the amount beside it.
  auto wallet = [&](const char* name, float y, engine::Sprite icon, Color color,
                    UpdateCurrencyText::CurrencyType type) {
    ui::MakeImage(e, canvas, std::string(name) + "Icon", ui::kTopRight, {-160, y}, {28, 28},
                  {1, 1, 1, 1}, std::move(icon));
    engine::Text* t =
        ui::MakeText(e, canvas, name, ui::kTopRight, {-65, y}, {150, 36}, "0", 24, color);
    t->alignment = engine::Text::Align::Left;
    t->gameObject().AddComponent<UpdateCurrencyText>()->currencyType = type;
  };
  wallet("Coins", -30, art::Coin(), Color::FromRgba8(255, 210, 60),
         UpdateCurrencyText::CurrencyType::Coins);
  wallet("Gems", -64, art::Gem(), Color::FromRgba8(120, 230, 250),
         UpdateCurrencyText::CurrencyType::Gems);

  // The menu's manager and its two panels: the main page and the mode selection.
  auto* menu = canvas->AddComponent<MenuManager>();
  GameObject* mainPanel =
      &ui::MakeRect(e, canvas, "MainMenuPanel", ui::kStretch, {}, {})->gameObject();
  menu->mainMenuPanel = mainPanel;
  auto* play = ui::MakeButton(e, mainPanel, "PlayBtn", {{0.5f, 0}, {0.5f, 0}}, {0, 62}, {220, 64},
                              "PLAY", Color::FromRgba8(40, 170, 95, 240));
  play->gameObject().AddComponent<ClickAction>()->action = [menu] { menu->PlayBtn(); };

  GameObject* modes =
      &ui::MakeRect(e, canvas, "ModeSelectionPanel", ui::kStretch, {}, {})->gameObject();
  menu->modeSelectionPanel = modes;
  ui::MakeImage(e, modes, "Backdrop", ui::kStretch, {}, {}, {0.02f, 0.1f, 0.2f, 0.82f},
                art::Square());
  ui::MakeText(e, modes, "Heading", ui::kTop, {0, -120}, {500, 50}, "Choose a mode", 36,
               Color::FromRgba8(255, 245, 200));
  const Color blue = Color::FromRgba8(30, 110, 190, 240);
  const Color deep = Color::FromRgba8(90, 60, 170, 240);
  struct Entry {
    int modeNum;
    const char* label;
    const char* detail;
    float x, y;
    Color color;
  };
  const std::string ioDetail =
      std::to_string(Constants::ioBaseTime + e.store().GetInt("IOTime")) + " s";
  const std::string swordDetail =
      std::to_string(Constants::swordBaseTime + e.store().GetInt("SwordTime")) + " s";
  const Entry entries[] = {
      {0, "Tap levels", "beat the boss", -230, 10, blue},
      {1, "IO arena", ioDetail.c_str(), 0, 10, blue},
      {2, "Sword arena", swordDetail.c_str(), 230, 10, blue},
      {static_cast<int>(Modes::UnlimitedIO), "Endless IO", "watch a video", -115, -80, deep},
      {static_cast<int>(Modes::UnlimitedSword), "Endless Sword", "watch a video", 115, -80, deep},
  };
  for (const Entry& en : entries) {
    auto* b =
        ui::MakeButton(e, modes, en.label, ui::kCenter, {en.x, en.y}, {210, 70}, "", en.color);
    ui::MakeText(e, &b->gameObject(), "Name", ui::kStretch, {0, 10}, {-10, -30}, en.label, 24);
    ui::MakeText(e, &b->gameObject(), "Detail", ui::kStretch, {0, -17}, {-10, -44}, en.detail, 16,
                 Color::FromRgba8(200, 225, 250));
    const int num = en.modeNum;
    b->gameObject().AddComponent<ClickAction>()->action = [menu, num] {
      if (num <= 2)
        menu->ModeSelect(num);
      else if (num == static_cast<int>(Modes::UnlimitedIO))
        menu->InfiniteIoTimeBtn();
      else
        menu->infiniteSwordTimeBtn();
    };
  }
  auto* back = ui::MakeButton(e, modes, "Back", ui::kBottomLeft, {90, 40}, {130, 46}, "Back",
                              Color::FromRgba8(60, 80, 110, 240));
  back->gameObject().AddComponent<ClickAction>()->action = [menu] { menu->Back(); };
  modes->SetActive(false);
  canvas->AddComponent<KeyAction>()->action = [menu] { menu->Back(); };
}

}  // namespace deepfin
