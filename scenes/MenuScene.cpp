// The main menu: the player's fish over the sea, the player's level and name, the wallet, the
// game level above PLAY, the upgrade, the side buttons (shop, pass, daily rewards, settings,
// store links, and Quit on desktop), the question before quitting and the mode selection.
#include <iterator>
#include <string>
#include <vector>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MainMenu.h"
#include "menu/MenuManager.h"
#include "menu/NamePanel.h"
#include "presentation/OffsetMover.h"
#include "presentation/OnlineOnly.h"
#include "presentation/WalletCount.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/ServiceSettings.h"
#include "profile/StoredValues.h"
#include "profile/UpdateCurrencyText.h"
#include "scenes/Art.h"
#include "scenes/MatchParts.h"
#include "scenes/MenuParts.h"
#include "scenes/RevealCardUi.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "services/AdsManager.h"

namespace deepfin {

using engine::Color;
using engine::GameObject;

namespace {

// Sets up the world behind the interface. The camera's size is half the height it shows, so 5
// gives y = -5 to 5 and the floor at -4.6 lies along the bottom edge. The UI canvases are built
// separately and do not depend on these positions.
void BuildSea(engine::Engine& e) {
  GameObject* camObj = e.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({0, 0, -10});
  camObj->AddComponent<engine::Camera>()->orthographicSize = 5;

  GameObject* bg = e.CreateObject("Background");
  auto* r = bg->AddComponent<engine::SpriteRenderer>();
  r->sprite = art::SeaBackground();
  // Lower orders are drawn first: the water at -100, the floor at -95, then sprites with higher
  // orders, such as those left at zero.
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
}

// The equipped fish, dressed from the profile, swimming on the spot; and the sparkle that
// bursts around it at an upgrade.
void BuildShownFish(engine::Engine& e, MenuManager& menu) {
  GameObject* fish = e.CreateObject("Player");
  fish->transform().SetPosition({0, 0.4f, 0});
  fish->transform().SetLocalScale({2.2f, 2.2f, 1});
  fish->AddComponent<PlayerController>();
  // The animator is looked up when the action runs, not while building, so one that arrives with
  // the fish's dressing can be found. A fish without an animator is simply left still. The action
  // sits on the fish itself, so the captured pointer cannot outlive it.
  fish->AddComponent<StartAction>()->action = [fish] {
    if (auto* a = fish->GetComponentInChildren<engine::Animator>(true)) a->SetBool("loop", true);
  };
  // An object of its own at the fish's position, not a child, so the fish's scale of 2.2 does not
  // enlarge the sparks.
  GameObject* sparkle = e.CreateObject("LevelUpPlayerParticles");
  sparkle->transform().SetPosition({0, 0.4f, 0});
  auto* burst = sparkle->AddComponent<engine::ParticleSystem>();
  burst->color = Color::FromRgba8(255, 225, 90);
  // At 80 sparks a second, each living 0.8 seconds, about 64 are in the air at once.
  burst->rate = 80;
  burst->lifetime = 0.8f;
  burst->size = 0.22f;
  // Hidden until the menu switches it on through the pointer stored below.
  sparkle->SetActive(false);
  menu.levelUpPlayerParticles = sparkle;
}

// Top left: the player's level in a badge, the name (click to change it) and the experience
// bar towards the next level.
void BuildPlayerCard(engine::Engine& e, GameObject* panel, MenuManager& menu, GameObject* namePanel,
                     engine::Text*& nameLabel) {
  // Positions are those of the card's centre, measured from the corner: 240 x 64 around (130, -40)
  // leaves a margin of 10 at the left and 8 at the top.
  engine::Image* card = ui::MakeImage(e, panel, "PlayerCard", ui::kTopLeft, {130, -40}, {240, 64},
                                      Color::FromRgba8(10, 40, 75, 200), art::RoundedRect(240, 64));
  GameObject* c = &card->gameObject();
  ui::MakeImage(e, c, "Badge", ui::kCenter, {-88, 0}, {54, 54}, Color::FromRgba8(255, 196, 60),
                art::Disc());
  menu.playerLevelTxt = ui::MakeText(e, c, "PlayerLevel", ui::kCenter, {-88, 1}, {54, 30}, "", 22,
                                     Color::FromRgba8(60, 30, 0));
  ui::MakeText(e, c, "LevelCaption", ui::kCenter, {-88, -20}, {54, 14}, "LEVEL", 9,
               Color::FromRgba8(90, 50, 0));

  auto* nameBtn = ui::MakeButton(e, c, "NameBtn", ui::kCenter, {32, 12}, {168, 26}, "",
                                 Color::FromRgba8(255, 255, 255, 30));
  // Made apart from the button's empty label so that its pointer can go back through nameLabel.
  // The caller needs it to show the stored name and to give it to the name panel.
  nameLabel = ui::MakeText(e, &nameBtn->gameObject(), "Name", ui::kStretch, {}, {-8, 0}, "", 16);
  // Holds the panel's pointer by value, so the name panel must have been built before this card.
  nameBtn->gameObject().AddComponent<ClickAction>()->action = [namePanel] {
    namePanel->SetActive(true);
  };

  engine::Image* back = ui::MakeImage(e, c, "XpBar", ui::kCenter, {32, -16}, {168, 18},
                                      Color::FromRgba8(0, 0, 0, 110), art::RoundedRect(168, 18));
  // Stretched less 4 each way, the fill is 164 x 14 and leaves a rim of 2 around it.
  engine::Image* fill = ui::MakeImage(e, &back->gameObject(), "Fill", ui::kStretch, {}, {-4, -4},
                                      Color::FromRgba8(90, 220, 120), art::Square());
  // fillAmount counts only for an image in filled mode. Starting from zero keeps the bar empty
  // until the menu has set the experience.
  fill->filled = true;
  fill->fillAmount = 0;
  // The menu knows just the slider; SliderFill ties it to the image that shows it, so both links
  // are needed for the bar to move.
  auto* slider = back->gameObject().AddComponent<engine::Slider>();
  auto* link = back->gameObject().AddComponent<SliderFill>();
  link->slider = slider;
  link->fill = fill;
  menu.xpNeededSlider = slider;
  menu.xpNeededTxt = ui::MakeText(e, &back->gameObject(), "XpText", ui::kStretch, {}, {}, "", 12);
}

// Top right: coins and gems.
void BuildWallet(engine::Engine& e, GameObject* canvas) {
  // Captures by reference, which holds because it is called only within this function. The icon
  // ends at -146 from the right edge and the text starts at -140; being left-aligned, the number
  // stays beside its icon however many digits it has.
  auto wallet = [&](const char* name, float y, engine::Sprite icon, Color color,
                    UpdateCurrencyText::CurrencyType type) {
    ui::MakeImage(e, canvas, std::string(name) + "Icon", ui::kTopRight, {-160, y}, {28, 28},
                  {1, 1, 1, 1}, std::move(icon));
    engine::Text* t =
        ui::MakeText(e, canvas, name, ui::kTopRight, {-65, y}, {150, 36}, "0", 24, color);
    t->alignment = engine::Text::Align::Left;
    // The two components share one label, so they must be given the same currency.
    t->gameObject().AddComponent<UpdateCurrencyText>()->currencyType = type;
    t->gameObject().AddComponent<WalletCount>()->currencyType = type;  // counts gains up
  };
  wallet("Coins", -30, art::Coin(), Color::FromRgba8(255, 210, 60),
         UpdateCurrencyText::CurrencyType::Coins);
  wallet("Gems", -64, art::Gem(), Color::FromRgba8(120, 230, 250),
         UpdateCurrencyText::CurrencyType::Gems);
}

// A speech bubble of the first run, pointing down at what it is about.
GameObject* MakeHint(engine::Engine& e, GameObject* parent, const std::string& name,
                     engine::Vec2 position, const std::string& text) {
  // Starts hidden and is returned for the menu to show. The position is that of the bubble's
  // centre, measured from the middle of the parent's bottom edge.
  engine::Image* bubble =
      ui::MakeImage(e, parent, name, {{0.5f, 0}, {0.5f, 0}}, position, {230, 36},
                    Color::FromRgba8(255, 245, 200, 245), art::RoundedRect(230, 36));
  ui::MakeText(e, &bubble->gameObject(), "Text", ui::kStretch, {}, {-10, 0}, text, 16,
               Color::FromRgba8(40, 40, 60));
  // A disc 14 across, centred 6 below the bubble's lower edge, so 13 of it stick out as the
  // pointer.
  ui::MakeImage(e, &bubble->gameObject(), "Tip", {{0.5f, 0}, {0.5f, 0}}, {0, -6}, {14, 14},
                Color::FromRgba8(255, 245, 200, 245), art::Disc());
  // The bubble lies close to the button it explains and must not take the press meant for it.
  bubble->raycastTarget = false;
  bubble->gameObject().SetActive(false);
  return &bubble->gameObject();
}

// Bottom centre: the game level, PLAY, and the upgrade beside it (child 1: for a video,
// child 2: for coins), with the first-run hints.
void BuildPlayRow(engine::Engine& e, GameObject* panel, MenuManager& menu) {
  const ui::Anchor bottom{{0.5f, 0}, {0.5f, 0}};
  menu.gameLevelTxt = ui::MakeText(e, panel, "GameLevel", bottom, {0, 112}, {220, 30}, "", 24,
                                   Color::FromRgba8(255, 245, 200));
  auto* play = ui::MakeButton(e, panel, "PlayBtn", bottom, {0, 62}, {220, 64}, "PLAY",
                              Color::FromRgba8(40, 170, 95, 240));
  MenuManager* m = &menu;
  play->gameObject().AddComponent<ClickAction>()->action = [m] { m->PlayBtn(); };
  // The hint names the gesture of the controls in use.
  menu.playBtnTut =
      MakeHint(e, panel, "PlayBtnTut", {0, 166},
               e.input().phoneControls() ? "Tap PLAY to start!" : "Click PLAY to start!");

  auto* upgrade = ui::MakeButton(e, panel, "UpgradeBtn", bottom, {235, 62}, {180, 64}, "",
                                 Color::FromRgba8(230, 140, 30, 240));
  GameObject* u = &upgrade->gameObject();
  // Child 0 is the button's label.
  if (auto* label = u->children().empty() ? nullptr : u->children()[0].get()) {
    auto* t = label->GetComponent<engine::Text>();
    t->text = "UPGRADE +2";
    t->fontSize = 20;
    label->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 13};
  }
  GameObject* video = &ui::MakeRect(e, u, "Video", ui::kStretch, {}, {})->gameObject();
  ui::MakeImage(e, video, "Icon", ui::kCenter, {-46, -14}, {18, 18}, {1, 1, 1, 1}, art::PlayIcon());
  ui::MakeText(e, video, "Text", ui::kCenter, {10, -14}, {110, 20}, "free video", 15,
               Color::FromRgba8(255, 240, 210));
  GameObject* coins = &ui::MakeRect(e, u, "Coins", ui::kStretch, {}, {})->gameObject();
  ui::MakeImage(e, coins, "Icon", ui::kCenter, {-30, -14}, {18, 18}, {1, 1, 1, 1}, art::Coin());
  engine::Text* price = ui::MakeText(e, coins, "Price", ui::kCenter, {12, -14}, {80, 20}, "", 16,
                                     Color::FromRgba8(255, 240, 200));
  // The menu works out the price before it shows this variant.
  coins->AddComponent<EnableAction>()->action = [m, price] {
    price->text = std::to_string(m->coinsRequiredForLevelUp);
  };
  upgrade->gameObject().AddComponent<ClickAction>()->action = [m] { m->UpgradePlayer(); };
  video->SetActive(false);
  coins->SetActive(false);
  u->SetActive(false);
  menu.upgradeBtn = u;
  // Left of the button's middle, clear of the side buttons; its tip points at the button.
  menu.upgradeTut = MakeHint(e, panel, "UpgradeTut", {160, 112}, "A gift: spend it here!");
  menu.upgradeTut->GetComponent<engine::RectTransform>()->sizeDelta.x = 200;
  if (GameObject* tip = menu.upgradeTut->FindChild("Tip"))
    tip->GetComponent<engine::RectTransform>()->anchoredPosition.x = 75;

  engine::Text* burst = ui::MakeText(e, panel, "LevelUpUIParticles", ui::kCenter, {0, 120},
                                     {400, 60}, "+2 LEVELS!", 44, Color::FromRgba8(255, 220, 80));
  burst->gameObject().SetActive(false);
  menu.levelUpUIParticles = &burst->gameObject();
}

// The buttons down both sides of the main panel.
void BuildSideButtons(engine::Engine& e, GameObject* panel, MenuManager& menu,
                      const MenuPanels& panels, GameObject* quitPanel) {
  MenuManager* m = &menu;
  struct Side {
    const char* name;
    const char* label;
    float x, y;
    Color color;
    std::function<void()> action;
  };
  const ui::Anchor left{{0, 0.5f}, {0, 0.5f}};
  const ui::Anchor right{{1, 0.5f}, {1, 0.5f}};
  const Color teal = Color::FromRgba8(20, 120, 150, 235);
  const Color gold = Color::FromRgba8(200, 120, 30, 235);
  const Color slate = Color::FromRgba8(50, 80, 120, 235);
  GameObject* settingsPanel = panels.settings;
  const Side sides[] = {
      {"ShopBtn", "Shop", 72, 50, teal, [m] { m->OpenFishMenu(); }},
      {"PassBtn", "Pass", 72, -2, gold, [m] { m->PassBtn(); }},
      {"DailyRewardBtn", "Daily", 72, -54, gold,
       [daily = panels.daily] { daily->SetActive(true); }},
      {"WheelBtn", "Wheel", 72, -106, gold, [wheel = panels.wheel] { wheel->SetActive(true); }},
      {"SettingsBtn", "Settings", -72, 50, slate,
       [settingsPanel] { settingsPanel->SetActive(true); }},
      {"RateUsBtn", "Rate us", -72, -2, slate, [m] { m->RateUs(); }},
      {"MoreGamesBtn", "More games", -72, -54, slate, [m] { m->moregames(); }},
  };
  std::vector<Side> shown(std::begin(sides), std::end(sides));
  // A desktop window has a way out; a phone leaves the game from its own buttons.
  if (e.input().desktop())
    shown.push_back(
        {"QuitBtn", "Quit", -72, -106, slate, [quitPanel] { quitPanel->SetActive(true); }});
  // The store pages need a network: shown only while there is one, the column closing up.
  auto* online = panel->AddComponent<OnlineOnly>();
  for (const Side& s : shown) {
    auto* b = ui::MakeButton(e, panel, s.name, s.x > 0 ? left : right, {s.x, s.y}, {120, 44},
                             s.label, s.color);
    b->gameObject().AddComponent<ClickAction>()->action = s.action;
    if (std::string(s.name) == "PassBtn") menu.passBtn = &b->gameObject();
    if (std::string(s.name) == "DailyRewardBtn") menu.dailyRewardBtnn = &b->gameObject();
    if (s.x < 0) online->column.push_back(b->gameObject().GetComponent<engine::RectTransform>());
    if (std::string(s.name) == "RateUsBtn" || std::string(s.name) == "MoreGamesBtn")
      online->needNetwork.push_back(&b->gameObject());
  }
  online->Look();
}

}  // namespace

void BuildMenuScene(engine::Engine& e, bool afterMatch) {
  RegisterProfileTemplates(e);
  GlobalManager::Instance(e);
  EnsureServices(e);
  e.time().timeScale = 1;
  MenuManager::playerLevel = ReadStoredInt(e.store(), Constants::playerLevel);
  MenuManager::gameLevel = ReadStoredInt(e.store(), Constants::gameLevelPref);

  BuildSea(e);

  GameObject* canvas = ui::MakeCanvas(e, "Menu");
  canvas->AddComponent<MainMenu>();
  auto* menu = canvas->AddComponent<MenuManager>();
  menu->rateUsUrl = ServiceSettings::rateUsUrl;
  menu->moreGamesUrl = ServiceSettings::moreGamesUrl;
  BuildShownFish(e, *menu);
  ui::MakeText(e, canvas, "Title", ui::kTop, {0, -44}, {360, 60}, "deepfin", 48,
               Color::FromRgba8(255, 245, 200));
  BuildWallet(e, canvas);

  GameObject* mainPanel =
      &ui::MakeRect(e, canvas, "MainMenuPanel", ui::kStretch, {}, {})->gameObject();
  menu->mainMenuPanel = mainPanel;
  GameObject* modes = BuildModeSelection(e, canvas, *menu);
  // The panels over the menu, on a canvas of their own above it.
  GameObject* over = ui::MakeCanvas(e, "MenuPanels", 10);
  MenuPanels panels = BuildMenuPanels(e, canvas, over, *menu);
  engine::Text* nameLabel = nullptr;
  BuildPlayerCard(e, mainPanel, *menu, panels.name, nameLabel);
  panels.nameManager->nameText = nameLabel;
  {
    const std::string name = e.store().GetString(Constants::namePref);
    nameLabel->text = name.empty() ? panels.nameManager->unnamedText : name;
  }
  BuildPlayRow(e, mainPanel, *menu);
  GameObject* quit = BuildQuitPanel(e, over);
  BuildSideButtons(e, mainPanel, *menu, panels, quit);
  modes->SetActive(false);
  BuildRevealCard(e);
  // Straight from a match, the keys still held for play must not work the main panel; the
  // guard lapses once the player leaves it.
  if (afterMatch) mainPanel->AddComponent<engine::PlayPanelGuard>()->oneShowing = true;

  // Escape steps back; on the main menu itself, with nothing over it, it asks to quit, and
  // again it takes the question away.
  GameObject* playObj = mainPanel->FindChild("PlayBtn");
  engine::Button* play = playObj ? playObj->GetComponent<engine::Button>() : nullptr;
  // It runs after the panels' own keys, so a panel that closes on Escape takes that press.
  auto* escape = canvas->AddComponent<KeyAction>();
  escape->SetExecutionOrder(50);
  escape->action = [menu, quit, play] {
    if (quit->activeSelf())
      quit->SetActive(false);
    else if (play && play->engine().ui().Focusable(*play))
      quit->SetActive(true);
    else
      menu->Back();
  };
}

}  // namespace deepfin
