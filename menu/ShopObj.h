#pragma once
// One shop entry: a catalogue fish, crown or sword with its rarity label and its lock. Tapping
// it moves the shop's highlight to it and, if the item is owned, equips it.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace deepfin {

// The shop tab an entry belongs to; also the tab's number.
enum class ObjectType : std::int32_t { Fish = 0, Crown = 1, Sword = 2 };
// How an item is come by: Coins marks a common item, every other value a rare one.
enum class BuyType : std::int32_t { Coins = 0, Gems = 1, Video = 2, Event = 3 };

class ShopObj : public engine::Behaviour {
 public:
  BuyType rarity = BuyType::Coins;
  ObjectType objectType = ObjectType::Fish;
  bool isBought = false;  // owned; refreshed from the profile whenever the entry becomes active
  engine::Ref<engine::GameObject> lockObj;    // shown while not owned
  engine::Ref<engine::GameObject> selectBtn;  // shown while owned
  int index = 0;                              // crown or sword entry: the catalogue index
  int fishID = 0;  // fish entry: the catalogue index (the fishID of the fish's FishData)
  engine::Ref<engine::Text> buyType;      // the rarity label
  engine::Ref<engine::Image> background;  // what the shop's highlight paints
  engine::Ref<engine::Image> picture;     // the item's picture

  // The item's catalogue index: fishID for a fish, index otherwise.
  int CatalogueIndex() const;
  // "Fish", "Crown" or "Sword": the equipped-item key and the ownership prefix.
  const char* KindKey() const;
  // "Fish3", "Crown0", ...; the item is owned when it holds exactly 1.
  std::string OwnershipKey() const;
  // Whether the profile owns the item now (isBought may lag behind a write).
  bool OwnedInProfile() const;

  // A tap: the highlight moves here; an owned item is also equipped and worn by the menu's fish.
  void Select();
  // Marks the item owned and refreshes the entry.
  void Buy();
  // isBought from the profile; the lock while not owned, the equip mark while owned.
  void UnlockObj();

  // "Common" for a common item, "Rare" otherwise.
  static const char* RarityLabel(BuyType rarity);

 protected:
  void OnEnable() override;
};

}  // namespace deepfin
