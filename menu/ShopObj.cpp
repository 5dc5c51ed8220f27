/*
 * Keeps one shop entry in step with two profile records: an ownership flag under the kind's key
 * plus the catalogue index, and the equipped index under the kind's key alone. Activation and
 * Buy() both end in UnlockObj(), which rereads the flag into isBought. Select() relies on that
 * cached value, so ownership written elsewhere counts only after the next refresh.
 */
#include "menu/ShopObj.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/Shop.h"
#include "profile/Constants.h"

namespace deepfin {

int ShopObj::CatalogueIndex() const {
  return objectType == ObjectType::Fish ? fishID : index;
}

const char* ShopObj::KindKey() const {
  switch (objectType) {
    case ObjectType::Crown:
      return Constants::currentCrownPref;
    case ObjectType::Sword:
      return Constants::currentSwordPref;
    case ObjectType::Fish:
      break;
  }
  return Constants::currentFishPref;
}

std::string ShopObj::OwnershipKey() const {
  return KindKey() + std::to_string(CatalogueIndex());
}

bool ShopObj::OwnedInProfile() const {
  return engine().store().GetInt(OwnershipKey()) == 1;
}

const char* ShopObj::RarityLabel(BuyType r) {
  return r == BuyType::Coins ? "Common" : "Rare";
}

void ShopObj::OnEnable() {
  if (engine::Text* t = buyType.get()) t->text = RarityLabel(rarity);
  UnlockObj();
}

void ShopObj::UnlockObj() {
  isBought = OwnedInProfile();
  engine::SetActive(lockObj, !isBought);
  engine::SetActive(selectBtn, isBought);
}

void ShopObj::Buy() {
  engine().store().SetInt(OwnershipKey(), 1);
  UnlockObj();
}

void ShopObj::Select() {
  // The shared instance serves an entry that has no Shop above it in the hierarchy.
  Shop* shop = GetComponentInParent<Shop>();
  if (!shop) shop = Shop::instance.get();
  if (shop) shop->SpriteChange(background.get());
  if (!isBought) return;
  engine::ProfileStore& s = engine().store();
  // Must be read before the write below, or a newly equipped item would look unchanged.
  const bool changed = s.GetInt(KindKey()) != CatalogueIndex();
  s.SetInt(KindKey(), CatalogueIndex());
  if (shop) shop->ShowWorn(*this, changed);
}

}  // namespace deepfin
