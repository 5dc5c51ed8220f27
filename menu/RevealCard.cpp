/*
 * Shows granted prizes one at a time and can equip the one on show. Prizes enter a queue whose
 * front is the card on screen; closing removes the front and presents the next, or hides the panel
 * when none is left. The reward has been granted before it arrives here, so the card changes only
 * what is worn, never what is owned or paid.
 */
#include "menu/RevealCard.h"

#include <spdlog/spdlog.h>

#include "arena/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/Shop.h"
#include "menu/ShopObj.h"

namespace deepfin {
namespace {

// The open shop's entry of item `r`, or null.
ShopObj* ShopEntryOf(const PassReward& r) {
  // A closed shop gives null, which sends Redress to the menu's fish instead.
  Shop* shop = Shop::instance.get();
  if (!shop || !shop->gameObject().activeInHierarchy()) return nullptr;
  const ObjectType tab = ShopTabOf(r.rewardType);
  const auto& entries = tab == ObjectType::Fish    ? shop->fishes
                        : tab == ObjectType::Crown ? shop->crowns
                                                   : shop->swords;
  for (const auto& ref : entries)
    if (ShopObj* entry = ref.get(); entry && entry->CatalogueIndex() == r.index) return entry;
  return nullptr;
}

}  // namespace

void RevealCard::Awake() {
  instance.Of(engine()) = this;
  engine::SetActive(panel, false);
}

// Clears the slot only if it still holds this card: a card created later has overwritten it in
// Awake and must stay registered.
void RevealCard::OnDestroy() {
  if (instance.Of(engine()) == this) instance.Of(engine()) = nullptr;
}

void RevealCard::Reveal(const PassReward& reward, GrantResult result) {
  // With no card the prize is just not shown; its grant is already in place.
  if (RevealCard* card = instance.get()) card->Show(reward, result);
}

bool RevealCard::shown() const {
  return !queue_.empty() && panel && panel->activeSelf();
}

void RevealCard::Show(const PassReward& reward, GrantResult result) {
  queue_.push_back({reward, result});
  // A size of 1 means nothing was up before this prize. With more, the front card stays untouched
  // and Close reaches the new one in turn.
  if (queue_.size() == 1) Present();
}

bool RevealCard::CanWear() const {
  if (queue_.empty()) return false;
  const PassReward& r = reward();
  const char* key = r.ItemKey();
  // The bare key holds the equipped index, so an item already worn gets no Wear button; coins and
  // gems have no key and are refused first.
  return key && engine().store().GetInt(key) != r.index;
}

RevealCard::Look RevealCard::LookOf(const PassReward& r) const {
  // The scene's function replaces the whole look, with no falling back to the defaults for parts
  // it leaves empty.
  if (lookOf) return lookOf(r);
  Look look{r.icon, {}, {}};
  if (r.IsItem()) {
    look.name = PassRewardKindWord(r.rewardType);
    look.rarity = ShopObj::RarityLabel(r.rarity);
  } else {
    look.name = std::to_string(r.rewardAmount) + " " + PassRewardKindWord(r.rewardType);
  }
  return look;
}

void RevealCard::Present() {
  if (queue_.empty()) {
    engine::SetActive(panel, false);
    return;
  }
  const Prize& p = queue_.front();
  const Look look = LookOf(p.reward);
  const bool item = p.reward.IsItem();
  // A crown reads "A new crown!" the first time and "A crown again!" as a duplicate.
  if (engine::Text* t = titleTxt.get())
    t->text = !item ? std::string("Your reward")
                    : std::string(p.result.duplicate ? "A " : "A new ") +
                          PassRewardKindWord(p.reward.rewardType) +
                          (p.result.duplicate ? " again!" : "!");
  if (engine::Image* img = picture.get()) {
    img->sprite = look.picture;
    // Without a picture the image is made transparent, and the alpha is restored for the next
    // prize that has one.
    img->color.a = look.picture ? 1.0f : 0.0f;
  }
  if (engine::Text* t = nameTxt.get()) t->text = look.name;
  if (engine::Text* t = rarityTxt.get()) {
    t->text = look.rarity;
    t->gameObject().SetActive(!look.rarity.empty());
  }
  if (engine::Text* t = noteTxt.get()) {
    // The duplicate test comes first, since a duplicate is an item too and would otherwise get the
    // note for a new one.
    t->text = p.result.duplicate
                  ? "Already yours: +" + std::to_string(p.result.coinsPaid) + " coins"
              : item ? std::string("Yours to wear")
                     : std::string();
    t->gameObject().SetActive(!t->text.empty());
  }
  engine::SetActive(wearBtn, CanWear());
  engine::SetActive(okBtn, true);
  // Raised once the texts and buttons are set but before the panel is switched on, so a handler
  // can lay out the finished content.
  onShown.Invoke();
  // Shown again, so the box pops up for each prize.
  if (engine::GameObject* o = panel.get()) {
    o->SetActive(false);
    o->SetActive(true);
  }
}

void RevealCard::Wear() {
  if (queue_.empty()) return;
  // A copy, because closing the card removes the queue's front, and a handler of onWorn may do
  // that while the reward is still in use.
  const PassReward r = reward();
  if (r.OwnedAlready(engine().store())) {
    Redress(r);
    onWorn.Invoke(r);
  } else {
    spdlog::warn("reveal: {} {} is not owned; not worn", PassRewardTypeName(r.rewardType), r.index);
  }
  Close();
}

void RevealCard::Redress(const PassReward& r) {
  engine::ProfileStore& s = engine().store();
  if (ShopObj* entry = ShopEntryOf(r)) {
    // As a tap on the entry: the highlight, the worn pictures, the key; the shop dresses the
    // menu's fish when it closes.
    entry->UnlockObj();
    entry->Select();
    s.SetInt(r.ItemKey(), r.index);
    return;
  }
  // Saved before looking for the fish, so the choice holds even when there is no visible fish to
  // dress.
  s.SetInt(r.ItemKey(), r.index);
  MenuManager* menu = MenuManager::instance.get();
  PlayerController* fish = menu ? menu->playerController.get() : nullptr;
  if (!fish || !fish->gameObject().activeInHierarchy()) return;
  switch (r.rewardType) {
    case PassRewardType::Crown:
      fish->ChangeCrown(r.index);
      break;
    case PassRewardType::Sword:
      fish->ChangeSword(r.index);
      break;
    // Only fish get here: Wear requires an owned item, and coins and gems never count as owned.
    default:
      fish->ChangeFish(r.index);  // also hangs the crown and sword
      break;
  }
  if (engine::Animator* a = fish->animator.get()) a->SetBool("loop", true);
}

// With nothing queued this only hides the panel, so an extra call does no harm.
void RevealCard::Close() {
  if (!queue_.empty()) queue_.pop_front();
  Present();
}

}  // namespace deepfin
