#pragma once
// The menu's shop: the catalogue's fish, crowns and swords on three tabs. Owned items are
// equipped by tapping their entry; unowned ones are only won by a random draw that costs coins
// or gems and picks one unowned item of the tab, after a highlight that runs over the tab's
// candidates. A video gives coins. The behaviour sits on the shop panel: the panel becoming
// active opens the shop, becoming inactive closes it.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "menu/ShopObj.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace deepfin {

class PlayerController;

class Shop : public engine::Behaviour {
 public:
  // The price of one draw on a tab.
  struct DrawPrice {
    int coins = 0;
    int gems = 0;
  };

  // The first shop created, while it lives; set when it wakes, at its first opening (the menu
  // builds it hidden).
  static inline const engine::EngineStatic<engine::Ref<Shop>> instance;

  // The entries of each tab. crowns and swords are ordered by catalogue index (entry i is item
  // i), because the equipped one is found by position; fishes may be in any order.
  std::vector<engine::Ref<ShopObj>> fishes, crowns, swords;
  engine::Sprite selectedSprite, normalSprite;                  // an entry's background
  engine::Sprite panelBtnSelectedSprite, panelBtnNormalSprite;  // a tab button
  engine::Ref<engine::Image> lastSelectedImg;                   // the highlighted background
  // The unowned entries of each tab, rebuilt when the shop opens and before every draw.
  std::vector<engine::Ref<ShopObj>> allBuyableFish, allBuyableCrowns, allBuyableSwords;
  // The containers holding each tab's entries.
  engine::Ref<engine::GameObject> fishParent, crownsParent, swordsParent;
  // The buy buttons of each tab, for coins and for gems: interactable while the tab has an
  // unowned item.
  engine::Ref<engine::Button> fishBuyCoinBtn, fishBuyGemsBtn;
  engine::Ref<engine::Button> crownBuyBtn, crownBuyGemsBtn;
  engine::Ref<engine::Button> swordBuyBtn, swordBuyGemsBtn;
  engine::Ref<engine::Image> fishShopPanelBtn, crownShopPanelBtn, swordShopPanelBtn;
  engine::Ref<engine::GameObject> fishShopPanel, crownShopPanel, swordShopPanel;
  // Shown when the player cannot pay; its title names the currency, and a coin shortage also
  // offers the coins video.
  engine::Ref<engine::GameObject> shortagePanel;
  engine::Ref<engine::Text> shortageTitle;
  engine::Ref<engine::GameObject> shortageVideo;
  // Pictures of what the menu's fish wears, which it hides while the shop is open (optional).
  engine::Ref<engine::Image> wornFish, wornCrown, wornSword;
  // Draw prices by tab (fish, crowns, swords), set by the scene.
  std::array<DrawPrice, 3> drawPrices{};
  float passStepSeconds = 0.25f;  // game seconds the draw's highlight stays on each candidate
  float revealSeconds = 1.0f;     // game seconds the won item is shown before the refresh
  // The current tab, 0 to 2; kept while the menu scene lives, so the shop reopens on it.
  int panelIndex = 0;

  // Shows tab _index (0 fish, 1 crowns, 2 swords) with its equipped item highlighted.
  void TurnPanelOn(int _index);
  // Selects the fish entry whose fishID is _fishID.
  void SelectFish(int _fishID);
  // Moves the highlight to `img` (may be null: no highlight).
  void SpriteChange(engine::Image* img);
  // A video for coins, if one is ready; the video service grants the coins.
  void WatchAdForCoins();
  // The six random draws: the tab's price in coins or gems for one unowned item of the tab.
  void RandomBuyFishCoins();
  void RandomBuyFishGems();
  void RandomBuyCrowns();
  void RandomBuyCrownsGems();
  void RandomBuySwords();
  void RandomBuySwordsGems();
  void CloseShortage();
  // A draw is running (the menu's input blocker is up).
  bool drawing() const { return drawing_; }

  // An entry was selected: shows what it is in the worn pictures if it is the equipped item of
  // its kind; `redress` also puts it on the menu's fish at once.
  void ShowWorn(const ShopObj& entry, bool redress);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Currency { Coins, Gems };
  void RandomBuy(ObjectType tab, Currency currency);
  // The highlight passes over `candidates`, then the won entry bought and shown; the winner is
  // already owned in the profile (it was paid for in the frame the draw started).
  engine::Sequence RandomDraw(std::vector<engine::Ref<ShopObj>> candidates, int winner);
  void RebuildBuyable(ObjectType tab);
  std::vector<engine::Ref<ShopObj>>& Buyable(ObjectType tab);
  std::vector<engine::Ref<ShopObj>>& Entries(ObjectType tab);
  // The entry of the equipped item of `tab`, or null (logged) for a stored value without one.
  ShopObj* EquippedEntry(ObjectType tab);
  void ShowShortage(Currency currency);
  PlayerController* ShownFish() const;
  void DressShownFish(ObjectType changed);
  void EndDraw();

  bool drawing_ = false;
  // The fish the opening hid: the menu's reference to it may be refreshed while it is hidden.
  engine::Ref<PlayerController> hiddenFish_;
};

}  // namespace deepfin
