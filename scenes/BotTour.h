#pragma once
// The computer player's way through the menu: it declines the consent form and puts off the
// rating prompt when they ask; on
// the menu it waits a moment as a person would, claims every daily and pass reward it can, takes
// the free spin of the wheel and claims it, buys one random item on each shop tab it can pay for
// in coins, takes the upgrade whenever the coins allow, then presses PLAY and the button of its
// mode; at the end of the match it answers the results and comes back. It lives across scene
// loads and keeps what it did for the run's report. The fish itself is steered in the match by
// BotPilot.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "profile/Enums.h"

namespace engine {
class GameObject;
}

namespace deepfin {

class MenuManager;

class BotTour : public engine::Behaviour {
 public:
  static inline const engine::EngineStatic<engine::Ref<BotTour>> instance;

  Modes mode = Modes::IO;
  float lookSeconds = 2;  // real seconds on a menu before the first press

  // What it did in the menu, in order: "decline:consent", "later:review", "daily:<day>",
  // "close:daily", "pass:free:<level>", "pass:gold:<level>", "wheel:free:<slot>",
  // "shop:fish:coins" (crown, sword), "upgrade:coins:<price>" (the button's offer, paid as it said;
  // one that was paid otherwise reads "upgrade:coins:<price>:paid:<video|nothing|coins:<n>>"),
  // "play:<mode>".
  const std::vector<std::string>& menuActions() const { return actions_; }
  // The report of the match it played, taken as the results were answered; null before.
  const nlohmann::json& lastMatch() const { return lastMatch_; }
  // Back on the menu after a match with nothing left to do there.
  bool finished() const { return finished_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnMenu(MenuManager& menu);
  // Each handles its panel while it is open, or (with `mayOpen`) opens it when it has not been
  // visited yet on this visit; true when it pressed something or waits on its panel.
  bool OnDaily();
  bool OnPass(MenuManager& menu, bool mayOpen);
  bool OnWheel(MenuManager& menu, bool mayOpen);
  bool OnShop(MenuManager& menu, bool mayOpen);
  void OnResults();
  // A prize's card in front: the bot takes it with OK (wearing nothing). False without one.
  bool OnRevealCard();
  // Notes what the pressed upgrade paid, against what its button said.
  void NoteUpgrade();
  // Presses the interface element `o` through the pointer, released on the next frame.
  void Press(engine::GameObject& o);
  std::vector<std::string> actions_;
  nlohmann::json lastMatch_;
  bool finished_ = false;
  bool mouseHeld_ = false;
  bool modePressed_ = false;
  int matchesPlayed_ = 0;
  std::vector<std::string> visited_;  // the panels done on this menu visit
  float dailyWaited_ = 0;
  bool wheelSpunFree_ = false;  // the spin waiting on the wheel was the free one             //
                                // real seconds the open daily panel has waited for its date
  bool Visited(const std::string& panel) const;
  float wait_ = 0;  // real seconds before the next press
  // The upgrade pressed and not yet noted: what its button said, and the wallet, the level and
  // the videos shown before the press.
  struct UpgradePress {
    std::string said;
    int price = 0;
    int coins = 0;
    int level = 0;
    int shows = 0;
  };
  std::optional<UpgradePress> upgrade_;
  const MenuManager* lastMenu_ = nullptr;
};

}  // namespace deepfin
