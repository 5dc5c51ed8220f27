// The match's pause: a small button in the corner, Escape on the keyboard (Start on a pad comes
// in as Escape too), and a panel to resume, restart or leave.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "match/HudKeepOut.h"
#include "match/UiManager.h"
#include "scenes/Art.h"
#include "scenes/MatchParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

void BuildPausePanel(engine::Engine& e, UiManager* uim) {
  using engine::Color;
  engine::GameObject* canvas = &uim->gameObject();
  if (engine::GameObject* hud = uim->hudPanel.get()) {
    auto* btn = ui::MakeButton(e, hud, "PauseBtn", ui::kTopRight, {-40, -36}, {52, 44}, "II",
                               Color::FromRgba8(30, 110, 190, 200));
    btn->gameObject().AddComponent<ClickAction>()->action = [uim] { uim->PauseBtn(); };
    // Escape pauses from the keyboard; the focus keys steer and boost during play.
    btn->navigable = false;
    btn->gameObject().AddComponent<HudKeepOut>();  // enemy labels fade under it
  }
  engine::GameObject* panel = ui::MakePanel(e, canvas, "Pause", "Paused");
  engine::GameObject* box = panel->FindChild("Box");
  // Three buttons in a row with room at both sides.
  box->GetComponent<engine::RectTransform>()->sizeDelta = {420, 220};
  box->GetComponent<engine::Image>()->sprite = art::RoundedRect(420, 220);
  struct Entry {
    const char* label;
    float x;
    Color color;
    void (UiManager::*action)();
  };
  for (const Entry& en :
       {Entry{"Menu", -128, Color::FromRgba8(60, 80, 110, 240), &UiManager::HomeBtn},
        Entry{"Restart", 0, Color::FromRgba8(30, 110, 190, 240), &UiManager::Restart},
        Entry{"Resume", 130, Color::FromRgba8(40, 160, 90, 240), &UiManager::Resume}}) {
    // Resume, a little larger, is where the keyboard's focus lands first.
    const bool main = en.action == &UiManager::Resume;
    const engine::Vec2 size = main ? engine::Vec2{124, 50} : engine::Vec2{116, 48};
    auto* b = ui::MakeButton(e, box, en.label, ui::kCenter, {en.x, -30}, size, en.label, en.color);
    b->gameObject().AddComponent<ClickAction>()->action = [uim, action = en.action] {
      (uim->*action)();
    };
  }
  uim->pausePanel = panel;
  // Switched on when the window's focus went away mid-match (for that showing only): the keys
  // of play, still held as the focus comes back, must not work it.
  auto* guard = panel->AddComponent<engine::PlayPanelGuard>();
  guard->oneShowing = true;
  guard->SetEnabled(false);
  // Escape pauses a running match (not under a revive panel or the results) and resumes.
  canvas->AddComponent<KeyAction>()->action = [uim] {
    engine::GameObject* hud = uim->hudPanel.get();
    if (uim->pausePanel->activeSelf())
      uim->Resume();
    else if (hud && hud->activeSelf() && uim->engine().time().timeScale > 0)
      uim->PauseBtn();
  };
}

}  // namespace deepfin
