// The menu's panels: the mode selection with its video options, the shop, the settings, the
// daily rewards, the pass and the name entry.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/ModesData.h"
#include "menu/NamePanel.h"
#include "presentation/SettingsPanel.h"
#include "presentation/UnitLabel.h"
#include "profile/Enums.h"
#include "scenes/Art.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

using engine::Color;
using engine::GameObject;

namespace {

// Colours by role: cream for the heading and the hint bubble, blue for the timed and Tap modes,
// violet for the endless ones, orange for video rewards, slate for Close and Back. The fourth
// number is the alpha, so the buttons let a little of the scene through.
const Color kCream = Color::FromRgba8(255, 245, 200);
const Color kBlue = Color::FromRgba8(30, 110, 190, 240);
const Color kDeep = Color::FromRgba8(90, 60, 170, 240);
const Color kVideo = Color::FromRgba8(200, 90, 40, 240);
const Color kClose = Color::FromRgba8(60, 80, 110, 240);

// Hooks an action to a button and hands the same button back, so making and wiring fit in one
// expression. The action runs long after the builder has returned: capture pointers by value, to
// objects that live as long as the button.
engine::Button* Clickable(engine::Button* b, std::function<void()> action) {
  b->gameObject().AddComponent<ClickAction>()->action = std::move(action);
  return b;
}

// A small button for a video's reward: a play mark and what it gives.
engine::Button* VideoOption(engine::Engine& e, GameObject* parent, const std::string& name,
                            engine::Vec2 position, const std::string& text,
                            std::function<void()> action) {
  Color solid = kVideo;
  solid.a = 1;  // nothing of the menu behind shows through
  auto* b = ui::MakeButton(e, parent, name, ui::kCenter, position, {100, 30}, "", solid);
  ui::MakeImage(e, &b->gameObject(), "Icon", ui::kCenter, {-36, 0}, {18, 18}, {1, 1, 1, 1},
                art::PlayIcon());
  ui::MakeText(e, &b->gameObject(), "Text", ui::kCenter, {10, 0}, {70, 24}, text, 14);
  return Clickable(b, std::move(action));
}

// A mode's button: its name over a detail line.
engine::Button* ModeButton(engine::Engine& e, GameObject* parent, const char* label,
                           const std::string& detail, engine::Vec2 position, Color color,
                           engine::Text** detailText = nullptr) {
  color.a = 1;  // the menu's fish stands behind the buttons and must not show through
  auto* b = ui::MakeButton(e, parent, label, ui::kCenter, position, {210, 70}, "", color);
  ui::MakeText(e, &b->gameObject(), "Name", ui::kStretch, {0, 10}, {-10, -30}, label, 24);
  engine::Text* d = ui::MakeText(e, &b->gameObject(), "Detail", ui::kStretch, {0, -17}, {-10, -44},
                                 detail, 16, Color::FromRgba8(200, 225, 250));
  if (detailText) *detailText = d;
  return b;
}

GameObject* Box(GameObject* panel) {
  return PanelBox(panel);
}

void BuildNamePanel(engine::Engine& e, GameObject* over, MenuPanels& out) {
  GameObject* panel = ui::MakePanel(e, over, "NamePanel", "Your name");
  GameObject* box = Box(panel);
  engine::Image* entry = ui::MakeImage(e, box, "NameField", ui::kCenter, {0, 10}, {260, 42},
                                       Color::FromRgba8(245, 250, 255), art::RoundedRect(260, 42));
  engine::Text* typed = ui::MakeText(e, &entry->gameObject(), "Text", ui::kStretch, {}, {-16, 0},
                                     "", 22, Color::FromRgba8(20, 40, 70));
  engine::Text* hint =
      ui::MakeText(e, &entry->gameObject(), "Placeholder", ui::kStretch, {}, {-16, 0},
                   "up to 12 letters", 20, Color::FromRgba8(120, 140, 160));
  auto* field = entry->gameObject().AddComponent<engine::InputField>();
  field->textComponent = typed;
  field->placeholder = hint;
  auto* names = panel->AddComponent<NamePanel>();
  names->nameField = field;
  Clickable(ui::MakeButton(e, box, "ConfirmName", {{0.5f, 0}, {0.5f, 0}}, {0, 34}, {130, 40}, "OK",
                           Color::FromRgba8(40, 170, 95, 240)),
            [names] { names->ConfirmName(); });
  panel->AddComponent<KeyAction>()->key = engine::Key::Return;
  panel->GetComponent<KeyAction>()->action = [names] { names->ConfirmName(); };
  // Escape leaves the name as it was.
  panel->AddComponent<KeyAction>()->action = [panel] { panel->SetActive(false); };
  out.name = panel;
  out.nameManager = names;
}

}  // namespace

// Returns the object rather than the button so the caller can move it, as the settings panel does
// to make room for a second button.
GameObject* CloseButton(engine::Engine& e, GameObject* box, std::function<void()> action) {
  return &Clickable(ui::MakeButton(e, box, "Close", {{0.5f, 0}, {0.5f, 0}}, {0, 34}, {130, 40},
                                   "Close", kClose),
                    std::move(action))
              ->gameObject();
}

// Relies on the box being the panel's first child, so nothing may be put in front of it. A panel
// without children stands in for its own box, which still gives callers a parent to build on; a
// null panel is not handled.
GameObject* PanelBox(GameObject* panel) {
  return panel->children().empty() ? panel : panel->children()[0].get();
}

GameObject* BuildModeSelection(engine::Engine& e, GameObject* canvas, MenuManager& menu) {
  GameObject* modes =
      &ui::MakeRect(e, canvas, "ModeSelectionPanel", ui::kStretch, {}, {})->gameObject();
  menu.modeSelectionPanel = modes;
  ui::MakeImage(e, modes, "Backdrop", ui::kStretch, {}, {}, {0.02f, 0.1f, 0.2f, 0.82f},
                art::Square());
  ui::MakeText(e, modes, "Heading", ui::kTop, {0, -110}, {500, 50}, "Choose a mode", 36, kCream);
  auto* data = modes->AddComponent<ModesData>();
  MenuManager* m = &menu;

  // The Tap button sits in a holder of its own, which the first-run hint takes in front of its
  // backdrop.
  GameObject* tapHolder =
      &ui::MakeRect(e, modes, "TapModeParent", ui::kStretch, {}, {})->gameObject();
  Clickable(ModeButton(e, tapHolder, "Tap levels", "beat the boss", {-230, 20}, kBlue),
            [m] { m->ModeSelect(static_cast<int>(Modes::Tap)); });
  engine::Text* ioTime = nullptr;
  engine::Text* swordTime = nullptr;
  Clickable(ModeButton(e, modes, "IO arena", "", {0, 20}, kBlue, &ioTime),
            [m] { m->ModeSelect(static_cast<int>(Modes::IO)); });
  Clickable(ModeButton(e, modes, "Sword arena", "", {230, 20}, kBlue, &swordTime),
            [m] { m->ModeSelect(static_cast<int>(Modes::Sword)); });
  // The durations: the menu and the video grants write the seconds into the detail line,
  // which is not drawn; a label in its place shows them with the unit, centred as one line.
  for (engine::Text* t : {ioTime, swordTime}) {
    t->SetEnabled(false);
    GameObject* button = &t->gameObject().transform().parent()->gameObject();
    engine::Text* shown = ui::MakeText(e, button, "Duration", ui::kStretch, {0, -17}, {-10, -44},
                                       "", 16, Color::FromRgba8(200, 225, 250));
    auto* unit = shown->gameObject().AddComponent<UnitLabel>();
    unit->source = t;
    unit->unit = " seconds";
  }
  VideoOption(e, modes, "IncreaseIOTimeBtn", {-55, -32}, "+10 s", [m] { m->IncreaseIOTimeBtn(); });
  VideoOption(e, modes, "IOPower3XBtn", {55, -32}, "x10 start", [m] { m->IOPower3XBtn(); });
  VideoOption(e, modes, "IncreaseSwordTimeBtn", {230, -32}, "+10 s",
              [m] { m->IncreaseSwordTimeBtn(); });
  Clickable(ModeButton(e, modes, "Endless IO", "watch a video", {-115, -100}, kDeep),
            [m] { m->InfiniteIoTimeBtn(); });
  Clickable(ModeButton(e, modes, "Endless Sword", "watch a video", {115, -100}, kDeep),
            [m] { m->infiniteSwordTimeBtn(); });
  data->ioTimerText = ioTime;
  data->swordTimerText = swordTime;
  menu.ioTimerText = ioTime;
  menu.swordTimerText = swordTime;

  // First run: a soft dimming with the Tap button in front of it. It takes no pointer, so every
  // mode stays playable.
  engine::Image* hint = ui::MakeImage(e, modes, "ModeSelectionTut", ui::kStretch, {}, {},
                                      {0, 0.03f, 0.08f, 0.55f}, art::Square());
  hint->raycastTarget = false;
  engine::Image* bubble = ui::MakeImage(e, &hint->gameObject(), "Bubble", ui::kCenter, {-230, 86},
                                        {250, 36}, kCream, art::RoundedRect(250, 36));
  bubble->raycastTarget = false;
  ui::MakeText(e, &bubble->gameObject(), "Text", ui::kStretch, {}, {-10, 0},
               "New here? Start with Tap!", 16, Color::FromRgba8(40, 40, 60));
  hint->gameObject().SetActive(false);
  data->modeSelectionTut = &hint->gameObject();
  data->tapModeParent = tapHolder;

  Clickable(ui::MakeButton(e, modes, "Back", ui::kBottomLeft, {90, 40}, {130, 46}, "Back", kClose),
            [m] { m->Back(); });
  return modes;
}

MenuPanels BuildMenuPanels(engine::Engine& e, GameObject* canvas, GameObject* over,
                           MenuManager& menu) {
  MenuPanels out;

  menu.shopPanel = BuildShopPanel(e, canvas, menu);

  GameObject* settings = ui::MakePanel(e, over, "SettingsPanel", "Settings");
  GameObject* settingsBox = Box(settings);
  AddSoundSettings(e, settingsBox, true);
  // Beside the Privacy button at the bottom of the box.
  GameObject* closeSettings =
      CloseButton(e, settingsBox, [settings] { settings->SetActive(false); });
  closeSettings->GetComponent<engine::RectTransform>()->anchoredPosition.x = -80;
  // The kept replays, from a row of their own above Close and Privacy.
  GameObject* replays = BuildReplaysPanel(e, over);
  if (auto* box = settingsBox->GetComponent<engine::RectTransform>()) {
    box->sizeDelta.y += 44;
    if (auto* image = settingsBox->GetComponent<engine::Image>())
      image->sprite =
          art::RoundedRect(static_cast<int>(box->sizeDelta.x), static_cast<int>(box->sizeDelta.y));
  }
  Clickable(ui::MakeButton(e, settingsBox, "Replays", {{0.5f, 0}, {0.5f, 0}}, {0, 80}, {300, 36},
                           "Replays", Color::FromRgba8(20, 50, 90, 190)),
            [replays] { replays->SetActive(true); });
  menu.settings = settings->GetComponentInChildren<SettingsPanel>(true);
  // The menu's Escape does not know this panel.
  settings->AddComponent<KeyAction>()->action = [settings] { settings->SetActive(false); };
  out.settings = settings;

  out.daily = BuildDailyPanel(e, over, menu);
  out.wheel = BuildWheelPanel(e, over, menu);
  menu.passPanel = BuildPassPanel(e, over, menu);

  BuildNamePanel(e, over, out);

  // Over everything: while shown, nothing in the menu takes a pointer.
  engine::Image* blocker =
      ui::MakeImage(e, over, "StopAllInput", ui::kStretch, {}, {}, {0, 0, 0, 0}, art::Square());
  blocker->gameObject().SetActive(false);
  menu.stopAllInput = &blocker->gameObject();
  return out;
}

}  // namespace deepfin
