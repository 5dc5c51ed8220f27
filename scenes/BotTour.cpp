/*
 * Walks through the menus and a match's results by pressing buttons with the mouse, and logs its
 * claims, purchases and choices in actions_. Update releases the last press, runs down wait_,
 * answers a form if one is up, and then hands the turn to OnMenu or OnResults. In the menu each
 * panel's step makes at most one press per turn and returns true when it has used the turn, so the
 * order of the calls in OnMenu is the order of priority. visited_ keeps a finished panel from
 * being opened again until a new menu appears.
 */
#include "scenes/BotTour.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/UiManager.h"
#include "menu/DailyRewardManager.h"
#include "menu/MenuManager.h"
#include "menu/RevealCard.h"
#include "menu/Shop.h"
#include "menu/SpinningWheel.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"
#include "scenes/Game.h"
#include "scenes/ShopStock.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

constexpr float kAfterPress = 1.0f;  // real seconds between presses

// These strings are looked up as button object names under the mode panel, so they must match
// those names exactly. The last return covers a value outside the enum.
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

// Gives null for a missing parent, for an index past the last child and for a hidden child, so
// callers need only one test.
engine::GameObject* ChildShown(const engine::Ref<engine::GameObject>& o, std::size_t i) {
  engine::GameObject* p = o.get();
  if (!p || i >= p->children().size()) return nullptr;
  engine::GameObject* c = p->children()[i].get();
  return Shown(c) ? c : nullptr;
}

// The button named `name` under `root` that is on screen.
engine::GameObject* ButtonUnder(engine::GameObject& root, const std::string& name) {
  // The name must match exactly, and the first match in the list wins.
  std::vector<engine::Button*> buttons;
  root.GetComponentsInChildren(buttons);
  for (engine::Button* b : buttons)
    if (b->gameObject().name() == name) return &b->gameObject();
  return nullptr;
}

}  // namespace

void BotTour::Awake() {
  instance.Of(engine()) = this;
  // The log, the match count and the pending state have to survive the scene changes from menu to
  // match and back.
  engine().DontDestroyOnLoad(&gameObject());
}

// Puts the button down only; the next Update lets it go. An object without a RectTransform has no
// place to click, so nothing happens and wait_ stays as it was.
void BotTour::Press(engine::GameObject& o) {
  auto* rect = o.GetComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Input& in = engine().input();
  in.SetMousePosition(rect->ScreenRect().center());
  in.SetMouseButton(0, true);
  mouseHeld_ = true;
  // Callers that need a longer pause must set wait_ after calling Press, since this overwrites it.
  wait_ = kAfterPress;
}

void BotTour::Update() {
  // The release takes a whole frame of its own, so that down and up reach the interface in
  // different frames and no new press starts in between.
  if (mouseHeld_) {
    engine().input().SetMouseButton(0, false);
    mouseHeld_ = false;
    return;
  }
  // Unscaled time keeps the pauses running when the game's time is slowed or stopped.
  wait_ -= engine().time().unscaledDeltaTime;
  // The desktop's own forms, when they ask: the bot declines the consent and puts off the
  // rating. Either covers whatever it came up over.
  struct Form {
    const char* panel;
    const char* button;
    const char* action;
  };
  static constexpr Form kForms[] = {{"ConsentForm", "Decline", "decline:consent"},
                                    {"RatingPanel", "NotNow", "later:review"}};
  for (const Form& f : kForms) {
    engine::GameObject* form = engine().Find(f.panel);
    if (!Shown(form)) continue;
    engine::GameObject* answer = ButtonUnder(*form, f.button);
    if (answer && wait_ <= 0) {
      actions_.push_back(f.action);
      Press(*answer);
    }
    // Returns even when the answer must still wait, so nothing behind the form is pressed while it
    // is up.
    return;
  }
  if (AdsManager::LoadingCoverShown()) return;
  if (MenuManager* menu = MenuManager::instance.get()) {
    // A different menu object means the menu has been loaded anew: the tour looks at it for
    // lookSeconds first and forgets which panels it had finished.
    if (menu != lastMenu_) {
      lastMenu_ = menu;
      wait_ = lookSeconds;
      modePressed_ = false;
      visited_.clear();
      dailyWaited_ = 0;
    }
    if (wait_ <= 0) OnMenu(*menu);
    return;
  }
  // Cleared outside the menu, so the next menu counts as new even if it is allocated at the same
  // address.
  lastMenu_ = nullptr;
  // The order of the tests matters: a reveal card is answered only once the match is over, and
  // while it takes the press the results wait for a later turn.
  if (wait_ <= 0 && MatchOver(engine()) && !OnRevealCard()) OnResults();
}

bool BotTour::Visited(const std::string& panel) const {
  return std::find(visited_.begin(), visited_.end(), panel) != visited_.end();
}

bool BotTour::OnDaily() {
  auto* daily = engine().FindObjectOfType<DailyRewardManager>();
  if (!daily) return false;
  engine::GameObject& panel = daily->gameObject();
  for (int day = 1; day <= 7; ++day) {
    if (engine::GameObject* claim = ButtonUnder(panel, "ClaimBtn" + std::to_string(day))) {
      actions_.push_back("daily:" + std::to_string(day));
      Press(*claim);
      return true;
    }
  }
  // The days are counted once the date is known; offline it never is.
  dailyWaited_ += kAfterPress;
  // Each call that finds nothing to claim adds one second. With the days still uncounted, calls
  // one to three reach 1, 2 and 3 and wait; the fourth reaches 4 and goes on to close the panel.
  if (!daily->counted() && dailyWaited_ < 4) {
    wait_ = kAfterPress;
    return true;
  }
  if (engine::GameObject* close = ButtonUnder(panel, "Close")) {
    actions_.push_back("close:daily");
    Press(*close);
    return true;
  }
  return false;
}

// With mayOpen false it only works on a pass that is already open; with mayOpen true it may also
// open it, once per menu.
bool BotTour::OnPass(MenuManager& menu, bool mayOpen) {
  engine::GameObject* panel = menu.passPanel.get();
  if (!panel) return false;
  if (Shown(panel)) {
    for (const char* track : {"Free", "Gold"}) {
      // One claim per turn, the free track before the gold one. Level 7 of the free track is the
      // button "Free7Claim" and is logged as "pass:free:7".
      for (int level = 1; level <= 30; ++level) {
        const std::string name = std::string(track) + std::to_string(level) + "Claim";
        if (engine::GameObject* claim = ButtonUnder(*panel, name)) {
          std::string kind = track;
          // tolower is undefined for negative values, hence the cast through unsigned char.
          kind[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(kind[0])));
          actions_.push_back("pass:" + kind + ":" + std::to_string(level));
          Press(*claim);
          return true;
        }
      }
    }
    // Reached only when the page shown has nothing left to claim; without a next button either,
    // the pass counts as done.
    if (engine::GameObject* next = ButtonUnder(*panel, "PassNextPage")) {
      Press(*next);
      return true;
    }
    visited_.push_back("pass");
    if (engine::GameObject* close = ButtonUnder(*panel, "Close")) {
      Press(*close);
      return true;
    }
    return false;
  }
  if (!mayOpen || Visited("pass") || !Shown(menu.passBtn.get())) return false;
  Press(*menu.passBtn);
  return true;
}

bool BotTour::OnWheel(MenuManager& menu, bool mayOpen) {
  SpinningWheel* wheel = menu.spinWheel.get();
  if (!wheel) return false;
  engine::GameObject& panel = wheel->gameObject();
  if (Shown(&panel)) {
    // The checks follow the course of a spin: wait while it turns, claim the reward, and close
    // only when there is neither a reward nor a free spin to take.
    if (wheel->isSpinning) {
      wait_ = kAfterPress;
      return true;
    }
    if (Shown(wheel->claimBtn.get()) && wheel->currentRewardSlot) {
      // Slots are logged from 1, so a free spin that lands on slots[2] gives "wheel:free:3". A 0
      // would mean the reward is not among the slots.
      int slot = 0;
      for (std::size_t i = 0; i < wheel->slots.size(); ++i)
        if (wheel->slots[i] == wheel->currentRewardSlot) slot = static_cast<int>(i) + 1;
      actions_.push_back(std::string("wheel:") + (wheelSpunFree_ ? "free:" : "") +
                         std::to_string(slot));
      Press(*wheel->claimBtn);
      return true;
    }
    engine::Button* free = wheel->spinBtnFree.get();
    if (!wheelSpunFree_ && free && free->interactable && Shown(&free->gameObject())) {
      wheelSpunFree_ = true;
      Press(free->gameObject());
      wait_ = 1;
      return true;
    }
    visited_.push_back("wheel");
    if (Shown(wheel->closeBtn.get())) {
      Press(*wheel->closeBtn);
      return true;
    }
    return false;
  }
  if (!mayOpen || Visited("wheel")) return false;
  if (engine::GameObject* open = ButtonUnder(*menu.mainMenuPanel, "WheelBtn")) {
    // Allows one free spin per opening; the flag stays set after the claim so that the next turn
    // closes the wheel.
    wheelSpunFree_ = false;
    Press(*open);
    return true;
  }
  return false;
}

bool BotTour::OnShop(MenuManager& menu, bool mayOpen) {
  engine::ProfileStore& s = engine().store();
  const int coins = ReadStoredInt(s, Constants::coinsPref);
  engine::GameObject* panel = menu.shopPanel.get();
  if (!panel) return false;
  struct Tab {
    const char* name;
    const char* tabButton;
    const char* buyButton;
  };
  // The position in this table is also the shop's panelIndex and the index into drawPrices, so the
  // order must stay fish, crown, sword.
  static constexpr Tab kTabs[] = {{"fish", "FishTab", "FishBuyCoinBtn"},
                                  {"crown", "CrownTab", "CrownBuyBtn"},
                                  {"sword", "SwordTab", "SwordBuyBtn"}};
  if (Shown(panel)) {
    Shop* shop = Shop::instance.get();
    if (!shop || shop->drawing() || Shown(menu.stopAllInput.get())) {
      wait_ = kAfterPress;
      return true;
    }
    for (int t = 0; t < 3; ++t) {
      const std::string done = std::string("shop:") + kTabs[t].name;
      if (Visited(done)) continue;
      if (shop->panelIndex != t) {
        if (engine::GameObject* tab = ButtonUnder(*panel, kTabs[t].tabButton)) Press(*tab);
        return true;
      }
      // Marked before the purchase is tried, so a tab gets at most one draw per menu, whether or
      // not it can be paid.
      visited_.push_back(done);
      const auto& buyable = t == 0 ? shop->allBuyableFish
                                   : (t == 1 ? shop->allBuyableCrowns : shop->allBuyableSwords);
      if (buyable.empty() || coins < shop->drawPrices[static_cast<std::size_t>(t)].coins)
        return false;
      if (engine::GameObject* buy = ButtonUnder(*panel, kTabs[t].buyButton)) {
        actions_.push_back(done + ":coins");
        Press(*buy);
        wait_ = 3;  // the draw's show
        return true;
      }
    }
    visited_.push_back("shop");
    if (engine::GameObject* back = ButtonUnder(*panel, "Back")) {
      Press(*back);
      return true;
    }
    return false;
  }
  // Worth a visit only when the cheapest draw can be paid in coins.
  int cheapest = std::numeric_limits<int>::max();
  for (const auto& price : ShopStock::kDrawPrices) cheapest = std::min(cheapest, price.coins);
  if (!mayOpen || Visited("shop") || coins < cheapest) return false;
  if (engine::GameObject* open = ButtonUnder(*menu.mainMenuPanel, "ShopBtn")) {
    Press(*open);
    wait_ = 1.5f;  // the loading cover and the shop's first look
    return true;
  }
  return false;
}

bool BotTour::OnRevealCard() {
  RevealCard* card = RevealCard::instance.get();
  if (!card || !card->shown() || !Shown(card->okBtn.get())) return false;
  Press(*card->okBtn);
  return true;
}

void BotTour::OnMenu(MenuManager& menu) {
  // The shop's draw holds every press until it has shown the winner, and a video until it is
  // over.
  if (Shown(menu.stopAllInput.get()) || AdsManager::VideoPending()) {
    wait_ = kAfterPress;
    return;
  }
  // Must come before any other press of this turn, which could change the coins or the level it
  // compares. By now the upgrade's wait and any video are over.
  if (upgrade_) NoteUpgrade();
  if (OnRevealCard()) return;
  // A panel already open first, the one in front before those behind; then the next to open.
  if (OnDaily() || OnPass(menu, false) || OnWheel(menu, false) || OnShop(menu, false)) return;
  if (OnPass(menu, true) || OnWheel(menu, true) || OnShop(menu, true)) return;
  // The third child of the upgrade button holds the coin price; while it is hidden the tour does
  // not upgrade. While it shows, this comes round again after each upgrade.
  if (engine::GameObject* coins =
          Shown(menu.upgradeBtn.get()) ? ChildShown(menu.upgradeBtn, 2) : nullptr) {
    // The price as the button shows it, as a player reads it.
    const auto* price = coins->GetComponentInChildren<engine::Text>();
    UpgradePress u;
    u.price = price ? std::atoi(price->text.c_str()) : 0;
    u.said = "coins:" + std::to_string(u.price);
    engine::ProfileStore& s = engine().store();
    u.coins = s.GetInt(Constants::coinsPref);
    u.level = s.GetInt(Constants::playerLevel);
    const AdsManager* ads = AdsManager::instance.get();
    u.shows = ads ? ads->shownCount : 0;
    upgrade_ = u;
    Press(*menu.upgradeBtn);
    wait_ = 2;  // the upgrade's effects
    return;
  }
  // Reached only when no panel or coin upgrade took the turn, so the menu after the match is
  // worked through before the tour ends.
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
    Press(*b);
  }
}

// Compares what the button promised with what happened. From 500 coins with a price of 200, ending
// at 300 with the levels gained logs "upgrade:coins:200". If a video was shown instead, it logs
// "upgrade:coins:200:paid:video". The paid part is also added when the level did not rise by
// upgradeLevels.
void BotTour::NoteUpgrade() {
  const UpgradePress u = *upgrade_;
  upgrade_.reset();
  engine::ProfileStore& s = engine().store();
  const int spent = u.coins - s.GetInt(Constants::coinsPref);
  const bool levels = s.GetInt(Constants::playerLevel) == u.level + Constants::upgradeLevels;
  const AdsManager* ads = AdsManager::instance.get();
  std::string paid;
  // The video count is tested first, so a change in coins is not looked at when a video was shown.
  if (ads && ads->shownCount != u.shows)
    paid = "video";
  else if (spent == 0)
    paid = "nothing";
  else
    paid = "coins:" + std::to_string(spent);
  std::string action = "upgrade:" + u.said;
  if (paid != u.said || !levels) action += ":paid:" + paid;
  actions_.push_back(action);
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
  // Without a Menu button nothing is recorded, and as wait_ is untouched the next frame tries
  // again.
  if (!menuBtn) return;
  // The report is taken before the press that leaves the match.
  lastMatch_ = RunReport(engine(), 0);
  ++matchesPlayed_;  // counted here: an endless mode's match starts only after its video
  Press(*menuBtn);
}

}  // namespace deepfin
