// The match's interface: joystick and boost, the clock, the multi-kill notices, the tutorial
// hints and the end-of-match panels.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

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
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/FailPanel.h"
#include "match/GameManager.h"
#include "match/RevivePanels.h"
#include "match/RewardBar.h"
#include "match/TimerEndless.h"
#include "match/TimerIO.h"
#include "match/Tutorial.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "menu/RevealCard.h"
#include "menu/UnlockObject.h"
#include "presentation/DestroyAfterSomeTime.h"
#include "presentation/DestroyObj.h"
#include "presentation/FillSmoothly.h"
#include "presentation/LoadNextScene.h"
#include "presentation/PlayerSounds.h"
#include "presentation/enabledisable.h"
#include "profile/Constants.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "profile/GlobalManager.h"
#include "profile/StoredValues.h"
#include "scenes/Art.h"

#include <functional>
#include "scenes/BotPilot.h"
#include "scenes/Catalogue.h"
#include "scenes/MatchParts.h"
#include "scenes/ReplayDesk.h"
#include "scenes/RevealCardUi.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

using engine::Color;
using engine::GameObject;

namespace {

// The results panel: what the match paid, how it went (level, kills, place), the experience
// towards the next level, the multiplier bar and its video button, the reward-fish progress
// (and the fish, once the bar is full), and the way out. Laid out in a 560 x 400 box of the
// 800 x 450 canvas.
CompletePanel* BuildResults(engine::Engine& e, GameObject* canvas, UiManager* uim, Modes mode) {
  const Color gold = Color::FromRgba8(255, 220, 90);
  const Color caption = Color::FromRgba8(170, 205, 235);
  const Color blue = Color::FromRgba8(30, 110, 190, 230);
  const Color green = Color::FromRgba8(40, 160, 90, 230);
  GameObject* results = ui::MakePanel(e, canvas, "Results", "Match over");
  GameObject* box = results->FindChild("Box");
  box->GetComponent<engine::RectTransform>()->sizeDelta = {560, 400};
  box->GetComponent<engine::Image>()->sprite = art::RoundedRect(560, 400);
  auto* complete = results->AddComponent<CompletePanel>();
  results->AddComponent<engine::PlayPanelGuard>();
  complete->titleTxt = box->FindChild("Title")->GetComponent<engine::Text>();
  // "Time's up! You survived: 31st of 48" takes the box's width.
  complete->titleTxt->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {520, 50};
  complete->titleTxt->bestFit = true;

  // What was paid: coins and experience, and the time survived in the unlimited modes.
  const bool timed = IsUnlimitedMode(mode);
  auto column = [&](const char* name, float x, const char* title) {
    auto* group = ui::MakeRect(e, box, name, ui::kCenter, {x, 112}, {160, 64});
    GameObject* g = &group->gameObject();
    ui::MakeText(e, g, "Caption", ui::kTop, {0, -10}, {160, 20}, title, 16, caption);
    return std::pair{
        g, ui::MakeText(e, g, "Value", ui::kBottomLeft, {80, 20}, {160, 40}, "0", 30, gold)};
  };
  const float step = timed ? 170 : 100;
  auto [coinsGroup, coinsTxt] = column("CoinsEarned", -step, "COINS");
  ui::MakeImage(e, coinsGroup, "Coin", ui::kBottomLeft, {28, 20}, {22, 22}, {1, 1, 1, 1},
                art::Coin());
  complete->coinsEarnedTxt = coinsTxt;
  auto [xpGroup, xpTxt] = column("XPGained", timed ? 0 : step, "XP");
  complete->xpGainedTxt = xpTxt;
  // Under the experience: the bar towards the next level, filling in real time.
  engine::Image* xpBack = ui::MakeImage(e, xpGroup, "XpBar", ui::kBottom, {0, -5}, {120, 8},
                                        {0, 0, 0, 0.45f}, art::RoundedRect(120, 8));
  engine::Image* xpFillImg = ui::MakeImage(e, &xpBack->gameObject(), "Fill", ui::kStretch, {},
                                           {-2, -2}, Color::FromRgba8(90, 220, 120), art::Square());
  xpFillImg->filled = true;
  xpFillImg->fillAmount = 0;
  auto* xpFill = xpBack->gameObject().AddComponent<FillSmoothly>();
  xpFill->imgToFill = xpFillImg;
  xpFill->speed = 0.6f;
  complete->xpFill = xpFill;
  engine::Text* levelUp = ui::MakeText(e, xpGroup, "LevelUp", ui::kBottom, {92, -5}, {70, 14},
                                       "LEVEL UP!", 11, Color::FromRgba8(120, 240, 140));
  levelUp->gameObject().SetActive(false);
  complete->levelUpObj = &levelUp->gameObject();
  if (timed) {
    auto [timeGroup, timeTxt] = column("TimeSurvived", step, "SECONDS SURVIVED");
    complete->timeRewardObj = timeGroup;
    complete->timeSurvivedTxt = timeTxt;
    if (uim->endlessTimerObj)
      complete->timerEndlessScript = uim->endlessTimerObj->GetComponent<TimerEndless>();
  }

  // How the match went: the final level, the kills and, in an arena, the place on the board.
  auto story = [&](const char* name, float x) {
    return ui::MakeText(e, box, name, ui::kCenter, {x, 56}, {170, 22}, "", 17,
                        Color::FromRgba8(225, 238, 250));
  };
  const bool arena = IsArenaMode(mode);
  complete->levelTxt = story("FinalLevel", arena ? -170 : -90);
  complete->killsTxt = story("Kills", arena ? 0 : 90);
  if (arena) complete->rankTxt = story("Rank", 170);

  // The multiplier bar: zones coloured from cool (x2) to hot (x5), a pointer sweeping over them.
  constexpr float kBarWidth = 420;
  auto* bar = ui::MakeImage(e, box, "RewardBar", ui::kCenter, {0, 12}, {kBarWidth + 8, 40},
                            {0, 0, 0, 0.45f}, art::RoundedRect(428, 40));
  GameObject* barObj = &bar->gameObject();
  auto* rewardBar = barObj->AddComponent<RewardBar>();
  const float zoneWidth = kBarWidth / static_cast<float>(rewardBar->zones.size());
  for (std::size_t i = 0; i < rewardBar->zones.size(); ++i) {
    const int m = rewardBar->zones[i];
    const Color zoneColors[] = {Color::FromRgba8(60, 140, 200), Color::FromRgba8(60, 175, 120),
                                Color::FromRgba8(230, 170, 40), Color::FromRgba8(225, 80, 60)};
    const float x = -kBarWidth / 2 + zoneWidth * (static_cast<float>(i) + 0.5f);
    engine::Image* zone =
        ui::MakeImage(e, barObj, "x" + std::to_string(m), ui::kCenter, {x, 0}, {zoneWidth - 3, 32},
                      zoneColors[std::clamp(m - 2, 0, 3)], art::Square());
    ui::MakeText(e, &zone->gameObject(), "Label", ui::kStretch, {}, {}, "x" + std::to_string(m),
                 18);
  }
  auto* pointer = ui::MakeImage(e, barObj, "Pointer", ui::kCenter, {}, {8, 52}, {1, 1, 1, 1},
                                art::RoundedRect(8, 52));
  auto* animator = barObj->AddComponent<engine::Animator>();
  animator->ignoreTimeScale = true;
  rewardBar->animator = animator;
  rewardBar->pointer = pointer->gameObject().GetComponent<engine::RectTransform>();
  rewardBar->width = kBarWidth;
  rewardBar->completePanel = complete;
  complete->rewardBarAnimator = animator;

  // The video button and the coins it would bring.
  auto* multiply = ui::MakeButton(e, box, "MultiplyBtn", ui::kCenter, {-100, -44}, {200, 44},
                                  "Multiply coins", green);
  multiply->gameObject().AddComponent<ClickAction>()->action = [complete] {
    complete->MultiplyRewardBtn();
  };
  uim->doubleRewardBtn = &multiply->gameObject();
  ui::MakeText(e, box, "MultipliedCaption", ui::kCenter, {100, -28}, {200, 18}, "WITH VIDEO", 14,
               caption);
  complete->coinsMultipliedEarnedTxt =
      ui::MakeText(e, box, "CoinsMultiplied", ui::kCenter, {100, -52}, {200, 34}, "0", 28, gold);

  // Progress towards the reward fish. Full, the bar shows the fish and the claim button; the
  // fish won, the bar gives way to it and the button that wears it.
  const float fishRow = -104;
  auto* fishBack = ui::MakeImage(e, box, "RewardFish", ui::kCenter, {-15, fishRow}, {250, 24},
                                 {0, 0, 0, 0.45f}, art::Square());
  GameObject* fishObj = &fishBack->gameObject();
  // The caption belongs to the bar: once the fish is owned neither shows.
  engine::Text* fishCaption = ui::MakeText(e, fishObj, "RewardFishCaption", ui::kCenter, {-190, 0},
                                           {110, 24}, "Free fish", 18, caption);
  auto* fishFill = ui::MakeImage(e, fishObj, "Fill", ui::kStretch, {}, {-4, -4},
                                 Color::FromRgba8(120, 210, 255), art::Square());
  fishFill->filled = true;
  fishFill->fillAmount = 0;
  auto* unlock = fishObj->AddComponent<UnlockObject>();
  unlock->fill = true;
  unlock->fillImage = fishFill;
  unlock->percentText = ui::MakeText(e, fishObj, "Percent", ui::kStretch, {}, {}, "0%", 16);
  GameObject* full = &ui::MakeRect(e, fishObj, "FishToClaim", ui::kStretch, {}, {})->gameObject();
  // The fish to claim takes the caption's place.
  ui::MakeImage(e, full, "Glow", ui::kCenter, {-190, 0}, {64, 44},
                Color::FromRgba8(255, 220, 120, 90), art::Disc());
  ui::MakeImage(e, full, "Fish", ui::kCenter, {-190, 0}, {62, 40}, {1, 1, 1, 1},
                FishIcon(CompletePanel::rewardFishId));
  full->AddComponent<EnableAction>()->action = [fishCaption] {
    fishCaption->gameObject().SetActive(false);
  };
  auto* claim = ui::MakeButton(e, full, "ClaimFish", ui::kCenter, {200, 0}, {130, 34}, "Claim fish",
                               Color::FromRgba8(230, 140, 40, 240));
  claim->gameObject().AddComponent<ClickAction>()->action = [complete] {
    complete->FreeFishWithRewarded();
  };
  full->SetActive(false);
  unlock->objectToUnlock = full;
  complete->unlockFish = unlock;

  GameObject* won =
      &ui::MakeRect(e, box, "RewardFishWon", ui::kCenter, {0, fishRow}, {520, 40})->gameObject();
  // Only ever shown with the fish owned; then it stands where the bar and its caption were.
  won->AddComponent<enabledisable>()->name = Constants::rewardFishOwnedPref;
  won->AddComponent<EnableAction>()->action = [fishCaption] {
    fishCaption->gameObject().SetActive(false);
  };
  ui::MakeImage(e, won, "Glow", ui::kCenter, {-205, 0}, {70, 48},
                Color::FromRgba8(255, 220, 120, 110), art::Disc());
  ui::MakeImage(e, won, "Fish", ui::kCenter, {-205, 0}, {68, 44}, {1, 1, 1, 1},
                FishIcon(CompletePanel::rewardFishId));
  ui::MakeText(e, won, "Text", ui::kCenter, {-15, 0}, {250, 30}, "A new fish is yours!", 20, gold);
  auto* wear = ui::MakeButton(e, won, "WearFish", ui::kCenter, {185, 0}, {130, 34}, "Wear it",
                              Color::FromRgba8(40, 160, 90, 240));
  engine::Text* worn = ui::MakeText(e, won, "Worn", ui::kCenter, {185, 0}, {130, 34},
                                    "Worn next match", 15, Color::FromRgba8(150, 240, 160));
  worn->gameObject().SetActive(false);
  // The button goes once pressed; the note takes its place.
  wear->gameObject().AddComponent<DestroyObj>();
  auto markWorn = [wear = engine::Ref<engine::Button>(wear), worn] {
    worn->gameObject().SetActive(true);
    if (engine::Button* b = wear.get())
      if (auto* gone = b->gameObject().GetComponent<DestroyObj>()) gone->Destro();
  };
  wear->gameObject().AddComponent<ClickAction>()->action = [complete, markWorn] {
    complete->WearRewardFish();
    markWorn();
  };
  won->SetActive(false);
  complete->rewardFishReveal = won;
  // The fish won shows on the reveal card first; worn from there, the row says so too.
  BuildRevealCard(e)->onWorn.Add([markWorn](const PassReward&) { markWorn(); });

  // The way out: the menu, or the same match again; or the match just played, watched again.
  auto* menuBtn =
      ui::MakeButton(e, box, "Menu", ui::kCenter, {-145, -162}, {130, 44}, "Menu", blue);
  menuBtn->gameObject().AddComponent<ClickAction>()->action = [] {
    if (UiManager* u = UiManager::instance.get()) u->Next();
  };
  auto* again = ui::MakeButton(e, box, "Again", ui::kCenter, {0, -162}, {130, 44}, "Again", green);
  auto* reload = again->gameObject().AddComponent<LoadNextScene>();
  again->gameObject().AddComponent<ClickAction>()->action = [reload] { reload->NextScene(); };
  auto* watch = ui::MakeButton(e, box, "WatchReplay", ui::kCenter, {145, -162}, {130, 44},
                               "Watch replay", blue);
  watch->gameObject().AddComponent<ClickAction>()->action = [&e] {
    // The match's replay is kept the frame after its results were paid.
    ReplayDesk* desk = ReplayDesk::For(e);
    if (desk && desk->watch && !desk->playing() && !desk->lastFile().empty())
      desk->watch(desk->lastFile());
  };
  return complete;
}

// The IO arena's offer of a power-up start: a card on the left under the minimap with the level
// the fish would start at and a video button. Hidden until the match set-up shows it.
void BuildPowerOffer(engine::Engine& e, GameObject* hud, UiManager* uim) {
  const Color gold = Color::FromRgba8(255, 205, 70);
  const std::int64_t start = std::max(1, *MenuManager::playerLevel);
  engine::Image* rim = ui::MakeImage(e, hud, "PowerPopUp3x", ui::kTopLeft, {124, -180}, {224, 132},
                                     gold, art::RoundedRect(224, 132));
  GameObject* card = &rim->gameObject();
  ui::MakeImage(e, card, "Face", ui::kStretch, {}, {-6, -6}, Color::FromRgba8(12, 48, 92, 250),
                art::RoundedRect(218, 126));
  ui::MakeText(e, card, "Times", ui::kCenter, {-60, 20}, {84, 56}, "\u00D710", 34, gold);
  engine::Text* caption = ui::MakeText(e, card, "Caption", ui::kCenter, {44, 34}, {112, 20},
                                       "START AT", 15, Color::FromRgba8(170, 205, 235));
  caption->alignment = engine::Text::Align::Left;
  const std::string levelText = "LEVEL " + std::to_string(start * 10);
  // About 0.6 em per character across the column, so a long number still fits.
  const float fit = 112 / (0.62f * static_cast<float>(levelText.size()));
  engine::Text* level = ui::MakeText(e, card, "Level", ui::kCenter, {44, 10}, {112, 30}, levelText,
                                     std::min(22.0f, fit));
  level->alignment = engine::Text::Align::Left;
  auto* watch = ui::MakeButton(e, card, "PowerBtn", ui::kCenter, {0, -34}, {196, 42},
                               "\u25B6  Watch video", Color::FromRgba8(40, 160, 90, 245));
  watch->gameObject().AddComponent<ClickAction>()->action = [] {
    if (GameManager* gm = GameManager::instance.get()) gm->IOPower3XBtn();
  };
  // The offer stands while the fish is still: the first push of the keys or the stick swims.
  watch->navigable = false;
  card->AddComponent<engine::PlayPanelGuard>();
  card->SetActive(false);
  uim->PowerPopUp3x = card;
}

}  // namespace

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
    boostBtn->navigable = false;  // Space and the pad's A boost by themselves
    boostBtn->onPress.Add([] {
      if (auto* pc = GameManager::playerController.get()) pc->BoostSpeed();
    });
    boostBtn->onRelease.Add([] {
      if (auto* pc = GameManager::playerController.get()) pc->NormalSpeed();
    });
    uim->boostBtnImg = boostImg;
    uim->boostBtn = boostImg->gameObject().GetComponent<engine::RectTransform>();
    // The meter rides above the boost button on phones (to whichever side the settings put
    // it), and takes no pointer there; on desktop, where Space boosts, it sits at the bottom
    // centre with its key beside it.
    const bool phone = e.input().phoneControls();
    engine::Image* meterBack =
        phone ? ui::MakeImage(e, &boostImg->gameObject(), "BoostMeter", ui::kCenter, {0, 85},
                              {130, 14}, {0, 0, 0, 0.45f}, art::Square())
              : ui::MakeImage(e, modesUi, "BoostMeter", {{0.5f, 0}, {0.5f, 0}}, {0, 24}, {180, 14},
                              {0, 0, 0, 0.45f}, art::Square());
    meterBack->raycastTarget = !phone;
    if (!phone)
      ui::MakeText(e, &meterBack->gameObject(), "Key", ui::kCenter, {0, 18}, {180, 22},
                   "SPACE: BOOST", 14, Color::FromRgba8(220, 235, 250));
    engine::Image* meterFill =
        ui::MakeImage(e, &meterBack->gameObject(), "Fill", ui::kStretch, {}, {-4, -4},
                      Color::FromRgba8(255, 200, 60), art::Square());
    meterFill->filled = true;
    meterFill->raycastTarget = !phone;
    auto* slider = meterBack->gameObject().AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->SetValue(1);
    auto* fill = meterBack->gameObject().AddComponent<SliderFill>();
    fill->slider = slider;
    fill->fill = meterFill;
    uim->boostSlider = slider;
  }

  if (mode == Modes::IO) BuildPowerOffer(e, hud, uim);

  // The match clock of the timed modes.
  auto* timerObj = ui::MakeRect(e, hud, "Timer", ui::kTop, {0, -30}, {160, 44});
  auto* timer = timerObj->gameObject().AddComponent<TimerIO>();
  if (mode == Modes::IO)
    timer->startingValue = timer->timerValue =
        static_cast<float>(TimedModeSeconds(e.store(), false));
  if (mode == Modes::Sword)
    timer->startingValue = timer->timerValue =
        static_cast<float>(TimedModeSeconds(e.store(), true));
  uim->timer = timer;
  if (mode == Modes::IO || mode == Modes::Sword) {
    timer->timerTxt =
        ui::MakeText(e, &timerObj->gameObject(), "Clock", ui::kStretch, {}, {},
                     "Timer:" + std::to_string(static_cast<int>(timer->startingValue)), 30);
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
  if (mode != Modes::Tap) {
    // Under the fish, until the first steering starts the match.
    engine::Image* steer = ui::MakeImage(e, hud, "SteerHint", ui::kCenter, {0, -72}, {300, 44},
                                         {0, 0.05f, 0.12f, 0.7f}, art::RoundedRect(300, 44));
    steer->raycastTarget = false;
    ui::MakeText(e, &steer->gameObject(), "Text", ui::kStretch, {}, {}, "Steer to start", 24);
    steer->gameObject().SetActive(false);
    uim->steerHint = &steer->gameObject();
  }
  // The Tap hints sit low on a dark band, readable over the fish.
  auto hint = [&](const char* name, const char* text) {
    engine::Image* band = ui::MakeImage(e, hud, name, {{0.5f, 0}, {0.5f, 0}}, {0, 40}, {560, 44},
                                        {0, 0.05f, 0.12f, 0.7f}, art::RoundedRect(560, 44));
    ui::MakeText(e, &band->gameObject(), "Text", ui::kStretch, {}, {}, text, 24);
    band->raycastTarget = false;
    return band;
  };
  engine::Image* tapTut2 = hint("LevelsTutorial2", "Eat every column, then the boss!");
  tapTut2->gameObject().SetActive(false);
  engine::Image* tapTut =
      hint("LevelsTutorial", e.input().phoneControls() ? "Tap the first fish to attack it"
                                                       : "Click the first fish to attack it");
  tapTut->gameObject().AddComponent<Tutorial>();
  tapTut->gameObject().SetActive(false);
  uim->levelsTut_1 = &tapTut->gameObject();
  uim->levelsTut_2 = &tapTut2->gameObject();

  // End-of-match panels, each guarded from the keys of play (see below).
  const Color green = Color::FromRgba8(40, 160, 90, 230);
  // A panel's main answer is a little larger than the others: it is also where the keyboard's
  // focus lands first.
  auto button = [&](GameObject* panel, const char* label, float x, Color c,
                    std::function<void()> action, bool main = false) {
    GameObject* box = panel->FindChild("Box");
    const engine::Vec2 size = main ? engine::Vec2{160, 52} : engine::Vec2{150, 48};
    auto* b = ui::MakeButton(e, box, label, ui::kCenter, {x, -50}, size, label, c);
    b->gameObject().AddComponent<ClickAction>()->action = std::move(action);
    return b;
  };
  auto backButtons = [&](GameObject* panel) {
    button(panel, "Menu", -85, blue, [] {
      if (UiManager* u = UiManager::instance.get()) u->HomeBtn();
    });
    GameObject* again = &button(panel, "Again", 85, green, nullptr)->gameObject();
    auto* reload = again->AddComponent<LoadNextScene>();
    again->GetComponent<ClickAction>()->action = [reload] { reload->NextScene(); };
  };
  // The panels of a death and of the match's end come up while the player steers and boosts.
  auto playPanel = [&](const char* name, const char* title) {
    GameObject* panel = ui::MakePanel(e, canvas, name, title);
    panel->AddComponent<engine::PlayPanelGuard>();
    return panel;
  };
  {
    GameObject* panel = playPanel("FreeRevive", "Eaten! Back in...");
    auto* free = panel->AddComponent<RevivePanelFree>();
    free->countdownTxt = ui::MakeText(e, panel->FindChild("Box"), "Countdown", ui::kCenter, {0, 15},
                                      {120, 50}, "3", 40, Color::FromRgba8(255, 220, 90));
    button(panel, "No thanks", 0, blue, [free] { free->CLoseBtn(); });
    uim->freeRevivePanel = panel;
  }
  {
    GameObject* panel = playPanel("CharmRevive", "A second chance?");
    auto* charm = panel->AddComponent<RevivePanelCharm>();
    // What the revive is: free, and what the fish comes back with.
    const char* what =
        mode == Modes::Tap
            ? "Free, once a level: eat the fish that got you\nand carry on."
            : "Free, once a match: swim on from here\nwith your level and a moment's shield.";
    ui::MakeText(e, panel->FindChild("Box"), "What", ui::kCenter, {0, 18}, {330, 44}, what, 16,
                 Color::FromRgba8(200, 225, 245));
    button(
        panel, "Revive", 85, green, [charm] { charm->ReviveBtn(); }, true);
    button(panel, "No thanks", -85, blue, [charm] { charm->CloseBtn(); });
    uim->charmRevivePanel = panel;
  }
  {
    GameObject* panel = playPanel("VideoRevive", "Revive for a video?");
    auto* video = panel->AddComponent<RevivePanel>();
    // Closes by itself after a while, also with the game stopped.
    auto* close = panel->AddComponent<DestroyAfterSomeTime>();
    close->delay = 5;
    close->useRealTime = true;
    button(
        panel, "Watch", 85, green,
        [] {
          if (UiManager* u = UiManager::instance.get()) u->ContinueBtn();
        },
        true);
    button(panel, "No thanks", -85, blue, [video] { video->CloseBtn(); });
    uim->revivePanel = panel;
  }
  {
    GameObject* panel = playPanel("GameOver", "Game over");
    backButtons(panel);
    GameObject* box = panel->FindChild("Box");
    auto* fail = panel->AddComponent<FailPanel>();
    fail->xpGainedTxt = ui::MakeText(e, box, "XP", ui::kCenter, {-20, 15}, {120, 40}, "0", 28,
                                     Color::FromRgba8(255, 220, 90));
    ui::MakeText(e, box, "XPLabel", ui::kCenter, {50, 15}, {60, 40}, "XP", 22);
    uim->gameOverPanel = panel;
  }
  uim->completePanel = BuildResults(e, canvas, uim, mode);
  BuildArenaAids(e, uim, mode);
  return uim;
}

}  // namespace deepfin
