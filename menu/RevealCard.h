#pragma once
// The card every prize ends on: a shop draw, a wheel result, a pass or daily reward, the
// results' reward fish. It shows the item's picture, name and rarity with Wear and OK, or the
// coins or gems with OK; an item the player owned already says what it paid instead. Wear
// equips the item as tapping an owned entry in the shop does.
//
// The behaviour sits on an object that stays active (so the card of the open scene is known
// from its creation on) and shows `panel`, built hidden, over everything else. A prize that
// comes while a card is shown waits until that card is closed.

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "menu/PassReward.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace deepfin {

class RevealCard : public engine::Behaviour {
 public:
  // How a prize looks on the card.
  struct Look {
    engine::Sprite picture;
    std::string name;    // "Silver crown", "250 coins"
    std::string rarity;  // empty for coins and gems
  };

  // The card of the open scene, while it lives.
  static inline const engine::EngineStatic<engine::Ref<RevealCard>> instance;

  // Scene objects (any may be unset).
  engine::Ref<engine::GameObject> panel;  // shown while a card is up
  engine::Ref<engine::Text> titleTxt;
  engine::Ref<engine::Image> picture;
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Text> rarityTxt;
  engine::Ref<engine::Text> noteTxt;  // a new item, or what a duplicate paid
  engine::Ref<engine::GameObject> wearBtn;
  engine::Ref<engine::GameObject> okBtn;
  // The scene's words and pictures for a prize; unset, the reward's icon, its kind's name and
  // its rarity label.
  std::function<Look(const PassReward&)> lookOf;

  // Raised when a prize has been put on the card (for the scene's layout of it), and when Wear
  // has equipped the item, before the card closes.
  engine::Event<> onShown;
  engine::Event<const PassReward&> onWorn;

  // Shows `reward` as granted with `result` on the open scene's card; nothing without one.
  static void Reveal(const PassReward& reward, GrantResult result);
  // Shows the card now, or after the cards already waiting.
  void Show(const PassReward& reward, GrantResult result);
  // The Wear button: the shown item becomes the equipped one of its kind (the menu's fish, and
  // the shop's entry when the shop is open, follow at once); then the card closes.
  void Wear();
  // The OK button (and Escape): the card closes, and the next waiting one shows.
  void Close();

  // A card is up.
  bool shown() const;
  // The prize shown and what its grant paid; meaningful only while shown().
  const PassReward& reward() const { return queue_.front().reward; }
  const GrantResult& result() const { return queue_.front().result; }
  // Wear is offered: an item that is not the one worn now.
  bool CanWear() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Prize {
    PassReward reward;
    GrantResult result;
  };
  void Present();
  Look LookOf(const PassReward& r) const;
  // Puts the menu's fish (and the open shop) in what the profile says is worn.
  void Redress(const PassReward& r);

  std::deque<Prize> queue_;  // the front one is shown
};

}  // namespace deepfin
