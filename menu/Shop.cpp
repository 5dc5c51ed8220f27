#include "menu/Shop.h"

#include <spdlog/spdlog.h>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/RevealCard.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"
#include "profile/StoredValues.h"
#include "profile/TolvarUtilities.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

constexpr float kRebuildDelay = 0.1f;  // real seconds after the opening
constexpr float kFadedAlpha = 0.3f;    // a buy button with nothing left to draw

constexpr ObjectType kTabs[] = {ObjectType::Fish, ObjectType::Crown, ObjectType::Sword};

const char* TabName(ObjectType tab) {
  switch (tab) {
    case ObjectType::Crown:
      return "crown";
    case ObjectType::Sword:
      return "sword";
    case ObjectType::Fish:
      break;
  }
  return "fish";
}

// A buy button that can be pressed looks solid; one that cannot is faded with its contents.
void SetBuyable(engine::Button* button, bool buyable) {
  if (!button) return;
  button->interactable = buyable;
  std::vector<engine::Graphic*> graphics;
  button->gameObject().GetComponentsInChildren<engine::Graphic>(graphics, true);
  for (engine::Graphic* g : graphics) g->color.a = buyable ? 1.0f : kFadedAlpha;
}

// A won entry as the prize its card shows.
PassReward PrizeOf(const ShopObj& entry) {
  PassReward r;
  r.rewardType = entry.objectType == ObjectType::Crown   ? PassRewardType::Crown
                 : entry.objectType == ObjectType::Sword ? PassRewardType::Sword
                                                         : PassRewardType::Fish;
  r.rewardAmount = 1;
  r.index = entry.CatalogueIndex();
  r.rarity = entry.rarity;
  if (const engine::Image* img = entry.picture.get()) r.icon = img->sprite;
  return r;
}

engine::GameObject* MenuBlocker() {
  MenuManager* menu = MenuManager::instance.get();
  return menu ? menu->stopAllInput.get() : nullptr;
}

}  // namespace

void Shop::Awake() {
  if (!instance.Of(engine())) instance.Of(engine()) = this;
}

// ---- opening and closing ---------------------------------------------------------------

void Shop::OnEnable() {
  // Every page once, so that every entry reads its owned state from the profile.
  for (const auto& page : {fishShopPanel, crownShopPanel, swordShopPanel})
    engine::SetActive(page, true);
  TurnPanelOn(panelIndex);
  for (ObjectType tab : kTabs)
    if (ShopObj* worn = EquippedEntry(tab)) ShowWorn(*worn, false);
  engine::SetActive(shortagePanel, false);

  if (PlayerController* fish = ShownFish()) {
    hiddenFish_ = fish;
    fish->gameObject().SetActive(false);
  }
  // Entries activated in this frame have refreshed their state by the time the lists are built.
  TolvarUtilities::DelayWork(
      [this] {
        for (ObjectType tab : kTabs) RebuildBuyable(tab);
      },
      kRebuildDelay, engine::LifetimeOf(this));
}

void Shop::OnDisable() {
  if (drawing_) EndDraw();  // the item was owned when the draw started; only the show is cut
  // Still shown itself: an ancestor went away (the scene is being torn down), not a closing.
  if (gameObject().activeSelf()) return;
  engine::SetActive(shortagePanel, false);
  PlayerController* fish = ShownFish();
  if (!fish) return;
  fish->gameObject().SetActive(true);
  DressShownFish(ObjectType::Fish);
}

PlayerController* Shop::ShownFish() const {
  MenuManager* menu = MenuManager::instance.get();
  PlayerController* fish = menu ? menu->playerController.get() : nullptr;
  return fish ? fish : hiddenFish_.get();
}

void Shop::DressShownFish(ObjectType changed) {
  PlayerController* fish = ShownFish();
  if (!fish) return;
  engine::ProfileStore& s = engine().store();
  switch (changed) {
    case ObjectType::Fish:
      fish->ChangeFish(s.GetInt(Constants::currentFishPref));  // also hangs crown and sword
      break;
    case ObjectType::Crown:
      fish->ChangeCrown(s.GetInt(Constants::currentCrownPref));
      break;
    case ObjectType::Sword:
      fish->ChangeSword(s.GetInt(Constants::currentSwordPref));
      break;
  }
  // The menu's fish swims on the spot whatever body it wears.
  if (engine::Animator* a = fish->animator.get()) a->SetBool("loop", true);
}

// ---- tabs and the highlight ------------------------------------------------------------

void Shop::TurnPanelOn(int _index) {
  if (drawing_) return;  // the draw keeps its tab
  if (_index < 0 || _index > 2) {
    spdlog::warn("shop: there is no tab {}", _index);
    return;
  }
  panelIndex = _index;
  const auto tab = static_cast<ObjectType>(_index);
  if (tab == ObjectType::Fish)
    SelectFish(engine().store().GetInt(Constants::currentFishPref));
  else if (ShopObj* worn = EquippedEntry(tab))
    worn->Select();

  const engine::Ref<engine::Image> buttons[] = {fishShopPanelBtn, crownShopPanelBtn,
                                                swordShopPanelBtn};
  const engine::Ref<engine::GameObject> pages[] = {fishShopPanel, crownShopPanel, swordShopPanel};
  for (int i = 0; i < 3; ++i) {
    if (engine::Image* b = buttons[i].get())
      b->sprite = i == _index ? panelBtnSelectedSprite : panelBtnNormalSprite;
    engine::SetActive(pages[i], i == _index);
  }
}

void Shop::SelectFish(int _fishID) {
  for (const auto& ref : fishes) {
    if (ShopObj* entry = ref.get(); entry && entry->fishID == _fishID) {
      entry->Select();
      return;
    }
  }
  spdlog::warn("shop: fish {} has no entry", _fishID);
}

ShopObj* Shop::EquippedEntry(ObjectType tab) {
  const int equipped =
      engine().store().GetInt(tab == ObjectType::Fish    ? Constants::currentFishPref
                              : tab == ObjectType::Crown ? Constants::currentCrownPref
                                                         : Constants::currentSwordPref);
  if (tab == ObjectType::Fish) {
    for (const auto& ref : fishes)
      if (ShopObj* entry = ref.get(); entry && entry->fishID == equipped) return entry;
  } else {
    const auto& list = Entries(tab);
    if (equipped >= 0 && static_cast<std::size_t>(equipped) < list.size())
      if (ShopObj* entry = list[static_cast<std::size_t>(equipped)].get()) return entry;
  }
  spdlog::warn("shop: the equipped {} {} has no entry", TabName(tab), equipped);
  return nullptr;
}

void Shop::SpriteChange(engine::Image* img) {
  if (engine::Image* last = lastSelectedImg.get()) last->sprite = normalSprite;
  if (img) img->sprite = selectedSprite;
  lastSelectedImg = img;
}

void Shop::ShowWorn(const ShopObj& entry, bool redress) {
  const engine::Ref<engine::Image>& worn = entry.objectType == ObjectType::Fish    ? wornFish
                                           : entry.objectType == ObjectType::Crown ? wornCrown
                                                                                   : wornSword;
  if (engine::Image* img = worn.get(); img && entry.picture) img->sprite = entry.picture->sprite;
  if (redress) DressShownFish(entry.objectType);
}

// ---- buying ----------------------------------------------------------------------------

std::vector<engine::Ref<ShopObj>>& Shop::Entries(ObjectType tab) {
  return tab == ObjectType::Fish ? fishes : tab == ObjectType::Crown ? crowns : swords;
}

std::vector<engine::Ref<ShopObj>>& Shop::Buyable(ObjectType tab) {
  return tab == ObjectType::Fish    ? allBuyableFish
         : tab == ObjectType::Crown ? allBuyableCrowns
                                    : allBuyableSwords;
}

void Shop::RebuildBuyable(ObjectType tab) {
  const engine::Ref<engine::GameObject>& parent = tab == ObjectType::Fish    ? fishParent
                                                  : tab == ObjectType::Crown ? crownsParent
                                                                             : swordsParent;
  std::vector<ShopObj*> found;
  if (engine::GameObject* p = parent.get()) p->GetComponentsInChildren<ShopObj>(found, true);
  auto& list = Buyable(tab);
  list.clear();
  // Owned is what the profile says now: an entry's own flag may not have caught up yet.
  for (ShopObj* entry : found)
    if (!entry->OwnedInProfile()) list.emplace_back(entry);
  const bool any = !list.empty();
  if (tab == ObjectType::Fish) {
    SetBuyable(fishBuyCoinBtn.get(), any);
    SetBuyable(fishBuyGemsBtn.get(), any);
  } else if (tab == ObjectType::Crown) {
    SetBuyable(crownBuyBtn.get(), any);
    SetBuyable(crownBuyGemsBtn.get(), any);
  } else {
    SetBuyable(swordBuyBtn.get(), any);
    SetBuyable(swordBuyGemsBtn.get(), any);
  }
}

void Shop::RandomBuyFishCoins() {
  RandomBuy(ObjectType::Fish, Currency::Coins);
}
void Shop::RandomBuyFishGems() {
  RandomBuy(ObjectType::Fish, Currency::Gems);
}
void Shop::RandomBuyCrowns() {
  RandomBuy(ObjectType::Crown, Currency::Coins);
}
void Shop::RandomBuyCrownsGems() {
  RandomBuy(ObjectType::Crown, Currency::Gems);
}
void Shop::RandomBuySwords() {
  RandomBuy(ObjectType::Sword, Currency::Coins);
}
void Shop::RandomBuySwordsGems() {
  RandomBuy(ObjectType::Sword, Currency::Gems);
}

void Shop::RandomBuy(ObjectType tab, Currency currency) {
  // A closed shop could not run the draw's show, and would leave the blocker up.
  if (drawing_ || !gameObject().activeInHierarchy()) return;
  // The list as the profile stands now, so a draw can never land on an item already owned.
  RebuildBuyable(tab);
  const std::vector<engine::Ref<ShopObj>> candidates = Buyable(tab);
  if (candidates.empty()) {
    spdlog::info("shop: every {} is owned; nothing to draw", TabName(tab));
    return;
  }
  const DrawPrice& price = drawPrices[static_cast<std::size_t>(tab)];
  const int cost = currency == Currency::Coins ? price.coins : price.gems;
  engine::ProfileStore& s = engine().store();
  const int balance =
      ReadStoredInt(s, currency == Currency::Coins ? Constants::coinsPref : Constants::gemsPref);
  if (balance < cost) {
    ShowShortage(currency);
    return;
  }
  GlobalManager* wallet = GlobalManager::Instance(engine());
  if (!wallet) {
    spdlog::error("shop: no profile manager to pay with; nothing drawn");
    return;
  }

  // Payment and prize are written in the same frame, so the profile's end-of-frame commit has
  // both or neither: a game killed during the show keeps what it paid for.
  const int winner = engine().random().Range(0, static_cast<int>(candidates.size()));
  ShopObj* won = candidates[static_cast<std::size_t>(winner)].get();
  if (currency == Currency::Coins)
    wallet->SetCoins(-cost);
  else
    wallet->SetGems(-cost);
  if (won) s.SetInt(won->OwnershipKey(), 1);

  if (panelIndex != static_cast<int>(tab)) TurnPanelOn(static_cast<int>(tab));
  if (engine::GameObject* blocker = MenuBlocker()) blocker->SetActive(true);
  drawing_ = true;
  StartSequence(RandomDraw(candidates, winner));
}

engine::Sequence Shop::RandomDraw(std::vector<engine::Ref<ShopObj>> candidates, int winner) {
  auto highlight = [](const engine::Ref<ShopObj>& entry) {
    if (ShopObj* e = entry.get()) e->Select();
  };
  for (const auto& entry : candidates) {
    highlight(entry);
    co_await engine::WaitSeconds(passStepSeconds);
  }
  for (int i = 0; i <= winner; ++i) {
    highlight(candidates[static_cast<std::size_t>(i)]);
    co_await engine::WaitSeconds(passStepSeconds);
  }
  if (ShopObj* won = candidates[static_cast<std::size_t>(winner)].get()) won->Buy();
  co_await engine::WaitSeconds(revealSeconds);
  EndDraw();
  // The draw only lands on an unowned item, so its card never shows a duplicate.
  if (const ShopObj* won = candidates[static_cast<std::size_t>(winner)].get())
    RevealCard::Reveal(PrizeOf(*won), {});
  // Closing and opening again: the lists are rebuilt and the highlight goes back to the
  // equipped item.
  MenuManager* menu = MenuManager::instance.get();
  engine::GameObject* panel = menu && menu->shopPanel ? menu->shopPanel.get() : &gameObject();
  TolvarUtilities::ReEnablePanel(*panel);
}

void Shop::EndDraw() {
  drawing_ = false;
  if (engine::GameObject* blocker = MenuBlocker()) blocker->SetActive(false);
}

// ---- shortage and the video ------------------------------------------------------------

void Shop::ShowShortage(Currency currency) {
  const bool coins = currency == Currency::Coins;
  if (engine::Text* t = shortageTitle.get())
    t->text = coins ? "Not enough coins" : "Not enough gems";
  engine::SetActive(shortageVideo, coins);
  engine::SetActive(shortagePanel, true);
}

void Shop::CloseShortage() {
  engine::SetActive(shortagePanel, false);
}

void Shop::WatchAdForCoins() {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads || !ads->IsRewardedAvailable()) return;
  engine::SetActive(shortagePanel, false);
  AdsManager::rewardType = RewardType::TWoThousandFiveHundrerCoins;
  ads->ShowRewarded();
}

}  // namespace deepfin
