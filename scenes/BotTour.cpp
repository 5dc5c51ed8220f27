#include "scenes/BotTour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/UiManager.h"
#include "menu/DailyRewardManager.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

constexpr float kAfterPress = 1.0f;  // real seconds between presses

const char* ModeButtonName(Modes m) {
  switch (m) {
    case Modes::Tap:
      return "Tap levels";
    case Modes::IO:
      return "IO arena";
    case Modes::Sword:
      return "Sword arena";
    case Modes::UnlimitedIO:
      return "Endless IO";
    case Modes::UnlimitedSword:
      return "Endless Sword";
  }
  return "IO arena";
}

bool Shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}

engine::GameObject* ChildShown(const engine::Ref<engine::GameObject>& o, std::size_t i) {
  engine::GameObject* p = o.get();
  if (!p || i >= p->children().size()) return nullptr;
  engine::GameObject* c = p->children()[i].get();
  return Shown(c) ? c : nullptr;
}

// The button named `name` under `root` that is on screen.
engine::GameObject* ButtonUnder(engine::GameObject& root, const std::string& name) {
  std::vector<engine::Button*> buttons;
  root.GetComponentsInChildren(buttons);
  for (engine::Button* b : buttons)
    if (b->gameObject().name() == name) return &b->gameObject();
  return nullptr;
}

}  // namespace

void BotTour::Awake() {
  instance = this;
  engine().DontDestroyOnLoad(&gameObject());
}

void BotTour::Press(engine::GameObject& o) {
  auto* rect = o.GetComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Input& in = engine().input();
  in.SetMousePosition(rect->ScreenRect().center());
  in.SetMouseButton(0, true);
  mouseHeld_ = true;
  wait_ = kAfterPress;
}

void BotTour::Update() {
  if (mouseHeld_) {
    engine().input().SetMouseButton(0, false);
    mouseHeld_ = false;
    return;
  }
  wait_ -= engine().time().unscaledDeltaTime;
  // The desktop's consent form, when it asks: the bot declines.
  if (engine::GameObject* form = engine().Find("ConsentForm")) {
    engine::GameObject* decline = ButtonUnder(*form, "Decline");
    if (decline && wait_ <= 0) {
      actions_.push_back("decline:consent");
      Press(*decline);
    }
    return;
  }
  if (AdsManager::LoadingCoverShown()) return;
  if (MenuManager* menu = MenuManager::instance.get()) {
    if (menu != lastMenu_) {
      lastMenu_ = menu;
      wait_ = lookSeconds;
      modePressed_ = false;
    }
    if (wait_ <= 0) OnMenu(*menu);
    return;
  }
  lastMenu_ = nullptr;
  if (wait_ <= 0 && MatchOver(engine())) OnResults();
}

void BotTour::OnMenu(MenuManager& menu) {
  if (auto* daily = engine().FindObjectOfType<DailyRewardManager>()) {
    if (engine::GameObject* close = ButtonUnder(daily->gameObject(), "Close")) {
      actions_.push_back("close:daily");
      Press(*close);
      return;
    }
  }
  if (Shown(menu.upgradeBtn.get()) && ChildShown(menu.upgradeBtn, 2)) {
    actions_.push_back("upgrade");
    Press(*menu.upgradeBtn);
    wait_ = 2;  // the upgrade's effects
    return;
  }
  if (matchesPlayed_ > 0) {
    finished_ = true;
    return;
  }
  if (!Shown(menu.modeSelectionPanel.get())) {
    if (engine::GameObject* play = ButtonUnder(*menu.mainMenuPanel, "PlayBtn")) Press(*play);
    return;
  }
  if (modePressed_) return;  // a mode behind a video is playing it
  if (engine::GameObject* b = ButtonUnder(*menu.modeSelectionPanel, ModeButtonName(mode))) {
    actions_.push_back(std::string("play:") + ModeName(mode));
    modePressed_ = true;
    ++matchesPlayed_;
    Press(*b);
  }
}

void BotTour::OnResults() {
  UiManager* ui = UiManager::instance.get();
  if (!ui) return;
  engine::GameObject* panel = nullptr;
  if (CompletePanel* c = ui->completePanel.get(); c && c->opened)
    panel = &c->gameObject();
  else
    panel = ui->gameOverPanel.get();
  engine::GameObject* menuBtn = panel ? ButtonUnder(*panel, "Menu") : nullptr;
  if (!menuBtn) return;
  lastMatch_ = RunReport(engine(), 0);
  Press(*menuBtn);
}

}  // namespace deepfin
