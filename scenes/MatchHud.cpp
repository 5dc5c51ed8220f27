// The match's interface: joystick and boost, the clock, the multi-kill notices, the tutorial
// hints and the end-of-match panels.
#include <string>

#include "arena/CameraFollow.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyController.h"
#include "arena/EnemyGenerator.h"
#include "arena/FixedJoystick.h"
#include "arena/FoodDetector.h"
#include "arena/Layers.h"
#include "arena/PlayerController.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/RevivePanels.h"
#include "match/TimerEndless.h"
#include "match/TimerIO.h"
#include "match/Tutorial.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "presentation/PlayerSounds.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "profile/GlobalManager.h"
#include "scenes/Art.h"

#include <functional>
#include "scenes/BotPilot.h"
#include "scenes/MatchParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

using engine::Color;
using engine::GameObject;

UiManager* BuildHud(engine::Engine& e, Modes mode) {
  GameObject* canvas = ui::MakeCanvas(e, "HUD", 10);
  auto* uim = canvas->AddComponent<UiManager>();
  const Color blue = Color::FromRgba8(30, 110, 190, 230);

  GameObject* hud = &ui::MakeRect(e, canvas, "HudPanel", ui::kStretch, {}, {})->gameObject();
  uim->hudPanel = hud;

  if (mode != Modes::Tap) {
    // The arena's controls, shown by the match set-up; the on-screen ones only on phones.
    GameObject* modesUi = &ui::MakeRect(e, hud, "IOModesUI", ui::kStretch, {}, {})->gameObject();
    GameObject* controls =
        &ui::MakeRect(e, modesUi, "IOControls", ui::kStretch, {}, {})->gameObject();
    uim->ioModesUI = modesUi;
    uim->ioControls = controls;
    modesUi->SetActive(false);
    // Joystick: base and handle, 150 from the left edge.
    engine::Image* base = ui::MakeImage(e, controls, "Joystick", ui::kBottomLeft, {150, 110},
                                        {170, 170}, {1, 1, 1, 0.25f}, art::Disc());
    engine::Image* handle = ui::MakeImage(e, &base->gameObject(), "Handle", ui::kCenter, {},
                                          {76, 76}, {1, 1, 1, 0.7f}, art::Disc());
    auto* stick = base->gameObject().AddComponent<FixedJoystick>();
    stick->handle = handle->gameObject().GetComponent<engine::RectTransform>();
    uim->joystick = stick;

    uim->moveJoyStick = base->gameObject().GetComponent<engine::RectTransform>();
    // Boost button and meter, 150 from the right edge.
    engine::Image* boostImg =
        ui::MakeImage(e, controls, "Boost", ui::kBottomRight, {-150, 100}, {120, 120},
                      Color::FromRgba8(255, 170, 40), art::Disc());
    ui::MakeText(e, &boostImg->gameObject(), "Label", ui::kStretch, {}, {}, "BOOST", 22);
    auto* boostBtn = boostImg->gameObject().AddComponent<engine::Button>();
    boostBtn->onPress.Add([] {
      if (auto* pc = GameManager::playerController.get()) pc->BoostSpeed();
    });
    boostBtn->onRelease.Add([] {
      if (auto* pc = GameManager::playerController.get()) pc->NormalSpeed();
    });
    uim->boostBtnImg = boostImg;
    uim->boostBtn = boostImg->gameObject().GetComponent<engine::RectTransform>();
    engine::Image* meterBack =
        ui::MakeImage(e, modesUi, "BoostMeter", ui::kBottomRight, {-150, 185}, {130, 14},
                      {0, 0, 0, 0.45f}, art::Square());
    engine::Image* meterFill =
        ui::MakeImage(e, &meterBack->gameObject(), "Fill", ui::kStretch, {}, {-4, -4},
                      Color::FromRgba8(255, 200, 60), art::Square());
    meterFill->filled = true;
    auto* slider = meterBack->gameObject().AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->SetValue(1);
    auto* fill = meterBack->gameObject().AddComponent<SliderFill>();
    fill->slider = slider;
    fill->fill = meterFill;
    uim->boostSlider = slider;
  }

  // The match clock of the timed modes.
  auto* timerObj = ui::MakeRect(e, hud, "Timer", ui::kTop, {0, -30}, {160, 44});
  auto* timer = timerObj->gameObject().AddComponent<TimerIO>();
  if (mode == Modes::IO)
    timer->startTime = timer->currentTime =
        static_cast<float>(Constants::ioBaseTime + e.store().GetInt("IOTime"));
  if (mode == Modes::Sword)
    timer->startTime = timer->currentTime =
        static_cast<float>(Constants::swordBaseTime + e.store().GetInt("SwordTime"));
  uim->timer = timer;
  if (mode == Modes::IO || mode == Modes::Sword) {
    timer->timerTxt =
        ui::MakeText(e, &timerObj->gameObject(), "Clock", ui::kStretch, {}, {},
                     "Timer:" + std::to_string(static_cast<int>(timer->startTime)), 30);
  }
  timerObj->gameObject().SetActive(false);  // shown when the match clock starts
  // The count-up of the endless modes.
  if (IsUnlimitedMode(mode)) {
    auto* endless = ui::MakeRect(e, hud, "EndlessTimer", ui::kTop, {0, -30}, {160, 44});
    endless->gameObject().AddComponent<TimerEndless>()->timerTxt =
        ui::MakeText(e, &endless->gameObject(), "Clock", ui::kStretch, {}, {}, "Timer:0", 30);
    endless->gameObject().SetActive(false);
    uim->endlessTimerObj = &endless->gameObject();
  }

  // Multi-kill notifications: child 0 for a double kill, 1 for a triple, ...
  auto* kills = ui::MakeRect(e, hud, "MultiKill", ui::kTop, {0, -90}, {400, 50});
  for (const char* text : {"Double kill!", "Triple kill!", "Quadra kill!", "Mega kill!"}) {
    engine::Text* t = ui::MakeText(e, &kills->gameObject(), text, ui::kStretch, {}, {}, text, 34,
                                   Color::FromRgba8(255, 220, 80));
    t->gameObject().SetActive(false);
  }
  uim->multiKillNotifications = &kills->gameObject();

  engine::Text* ioTut = ui::MakeText(e, hud, "IOTutorial", ui::kCenter, {0, -60}, {500, 40},
                                     "Touch and drag the stick to swim", 26);
  ioTut->gameObject().SetActive(false);
  uim->ioTut = &ioTut->gameObject();
  engine::Text* tapTut2 = ui::MakeText(e, hud, "LevelsTutorial2", ui::kCenter, {0, -80}, {640, 40},
                                       "Eat every column, then the boss!", 26);
  tapTut2->gameObject().SetActive(false);
  engine::Text* tapTut = ui::MakeText(e, hud, "LevelsTutorial", ui::kCenter, {0, -80}, {640, 40},
                                      "Tap the first fish to attack it", 26);
  tapTut->gameObject().AddComponent<Tutorial>()->secondHint = &tapTut2->gameObject();
  tapTut->gameObject().SetActive(false);
  uim->levelsTut_1 = &tapTut->gameObject();

  // End-of-match panels.
  const Color green = Color::FromRgba8(40, 160, 90, 230);
  auto button = [&](GameObject* panel, const char* label, float x, Color c,
                    std::function<void()> action) {
    GameObject* box = panel->FindChild("Box");
    auto* b = ui::MakeButton(e, box, label, ui::kCenter, {x, -50}, {150, 48}, label, c);
    b->gameObject().AddComponent<ClickAction>()->action = std::move(action);
  };
  auto backButtons = [&](GameObject* panel) {
    button(panel, "Menu", -85, blue, [] {
      if (UiManager* u = UiManager::instance.get()) u->HomeBtn();
    });
    button(panel, "Again", 85, green, [] {
      if (UiManager* u = UiManager::instance.get()) u->Restart();
    });
  };
  {
    GameObject* panel = ui::MakePanel(e, canvas, "FreeRevive", "Eaten! Back in...");
    auto* free = panel->AddComponent<RevivePanelFree>();
    free->countdownTxt = ui::MakeText(e, panel->FindChild("Box"), "Countdown", ui::kCenter, {0, 15},
                                      {120, 50}, "3", 40, Color::FromRgba8(255, 220, 90));
    button(panel, "No thanks", 0, blue, [free] { free->CLoseBtn(); });
    uim->freeRevivePanel = panel;
  }
  {
    GameObject* panel = ui::MakePanel(e, canvas, "CharmRevive", "A second chance?");
    auto* charm = panel->AddComponent<RevivePanelCharm>();
    button(panel, "Revive", 85, green, [charm] { charm->ReviveBtn(); });
    button(panel, "No thanks", -85, blue, [charm] { charm->CloseBtn(); });
    uim->charmRevivePanel = panel;
  }
  {
    GameObject* panel = ui::MakePanel(e, canvas, "VideoRevive", "Revive for a video?");
    auto* video = panel->AddComponent<RevivePanel>();
    button(panel, "Watch", 85, green, [] {
      if (UiManager* u = UiManager::instance.get()) u->ContinueBtn();
    });
    button(panel, "No thanks", -85, blue, [video] { video->CloseBtn(); });
    uim->revivePanel = panel;
  }
  {
    GameObject* panel = ui::MakePanel(e, canvas, "GameOver", "Game over");
    backButtons(panel);
    uim->gameOverPanel = panel;
  }
  GameObject* results = ui::MakePanel(e, canvas, "Results", "Match over");
  backButtons(results);
  auto* complete = results->AddComponent<CompletePanel>();
  GameObject* box = results->FindChild("Box");
  complete->titleTxt = box->FindChild("Title")->GetComponent<engine::Text>();
  complete->xpGainedTxt = ui::MakeText(e, box, "XP", ui::kCenter, {-20, 15}, {120, 40}, "0", 28,
                                       Color::FromRgba8(255, 220, 90));
  ui::MakeText(e, box, "XPLabel", ui::kCenter, {50, 15}, {60, 40}, "XP", 22);
  uim->completePanel = complete;
  return uim;
}

}  // namespace deepfin
