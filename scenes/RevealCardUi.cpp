// The reveal card: the prize's picture in a glow, its name and rarity, a note for a new item or
// a duplicate's coins, and Wear beside OK (OK alone for coins and gems).
#include "scenes/RevealCardUi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Paint.h"
#include "engine/ui/Ui.h"
#include "menu/RevealCard.h"
#include "menu/ShopObj.h"
#include "scenes/Art.h"
#include "scenes/MenuParts.h"
#include "scenes/RewardIcons.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Canvas units of the 800 x 450 reference.
constexpr int kCardSortingOrder = 40;  // above the scene's panels, below the loading covers
constexpr Vec2 kCardBoxSize{380, 310};
constexpr Vec2 kCardPictureAt{0, 42};
constexpr Vec2 kCardPictureBox{136, 84};
constexpr float kCardButtonsY = 36;  // from the box's bottom edge

const Color kCardBox = Color::FromRgba8(20, 70, 120, 252);
const Color kCardCream = Color::FromRgba8(255, 245, 200);
const Color kCardGlow = Color::FromRgba8(255, 255, 255, 170);
const Color kCardCommon = Color::FromRgba8(190, 210, 230);
const Color kCardRare = Color::FromRgba8(255, 200, 70);
const Color kCardCoins = Color::FromRgba8(255, 220, 90);
const Color kCardNew = Color::FromRgba8(150, 240, 160);
const Color kCardWear = Color::FromRgba8(40, 170, 95, 240);
const Color kCardOk = Color::FromRgba8(30, 110, 190, 240);

// The largest size of `sprite`'s proportions that fits in `box`.
Vec2 FitCard(const engine::Sprite& sprite, Vec2 box) {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) return box;
  const float scale = std::min(box.x / static_cast<float>(sprite->width),
                               box.y / static_cast<float>(sprite->height));
  return {static_cast<float>(sprite->width) * scale, static_cast<float>(sprite->height) * scale};
}

// The light behind the prize: a warm glow that fades out, with soft rays.
engine::Sprite RevealGlow() {
  static const engine::Sprite s =
      engine::Paint::MakeSprite("reveal_glow", 192, 128, 64, [](engine::PixelBuffer& buf) {
        const float cx = static_cast<float>(buf.width) * 0.5f;
        const float cy = static_cast<float>(buf.height) * 0.5f;
        for (int y = 0; y < buf.height; ++y)
          for (int x = 0; x < buf.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / cx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r >= 1) continue;
            const float fade = (1 - r) * (1 - r);
            const float rays = 0.75f + 0.25f * std::cos(std::atan2(dy, dx) * 12);
            engine::Paint::Blend(buf, x, y, {1, 0.9f, 0.6f, 1}, fade * rays);
          }
      });
  return s;
}

void PlaceCard(GameObject* o, Vec2 at) {
  if (auto* r = o ? o->GetComponent<engine::RectTransform>() : nullptr) r->anchoredPosition = at;
}

}  // namespace

RevealCard* BuildRevealCard(engine::Engine& e) {
  GameObject* canvas = ui::MakeCanvas(e, "RevealCanvas", kCardSortingOrder);
  GameObject* panel = ui::MakePanel(e, canvas, "RevealCard", "");
  GameObject* box = PanelBox(panel);
  box->GetComponent<engine::RectTransform>()->sizeDelta = kCardBoxSize;
  if (auto* img = box->GetComponent<engine::Image>()) {
    img->sprite =
        art::RoundedRect(static_cast<int>(kCardBoxSize.x), static_cast<int>(kCardBoxSize.y));
    img->color = kCardBox;
  }

  auto* card = canvas->AddComponent<RevealCard>();
  card->panel = panel;
  card->lookOf = [](const PassReward& r) { return RevealLook(r); };
  for (auto& child : box->children())
    if (child->name() == "Title") {
      card->titleTxt = child->GetComponent<engine::Text>();
      PlaceCard(child.get(), {0, -34});
    }

  ui::MakeImage(e, box, "Glow", ui::kCenter, kCardPictureAt, {240, 150}, kCardGlow, RevealGlow())
      ->raycastTarget = false;
  engine::Image* picture = ui::MakeImage(e, box, "RevealPicture", ui::kCenter, kCardPictureAt,
                                         kCardPictureBox, {1, 1, 1, 1});
  picture->raycastTarget = false;
  card->picture = picture;
  card->nameTxt =
      ui::MakeText(e, box, "RevealName", ui::kCenter, {0, -20}, {340, 32}, "", 26, kCardCream);
  card->rarityTxt = ui::MakeText(e, box, "RevealRarity", ui::kCenter, {0, -46}, {340, 22}, "", 17);
  card->noteTxt = ui::MakeText(e, box, "RevealNote", ui::kCenter, {0, -72}, {360, 24}, "", 18);

  const ui::Anchor bottom{{0.5f, 0}, {0.5f, 0}};
  // Wear is the larger, so the keyboard's frame lands on it first.
  engine::Button* wear = ui::MakeButton(e, box, "RevealWear", bottom, {-62, kCardButtonsY},
                                        {170, 48}, "Wear", kCardWear);
  wear->gameObject().AddComponent<ClickAction>()->action = [card] { card->Wear(); };
  card->wearBtn = &wear->gameObject();
  engine::Button* ok =
      ui::MakeButton(e, box, "RevealOk", bottom, {90, kCardButtonsY}, {110, 42}, "OK", kCardOk);
  ok->gameObject().AddComponent<ClickAction>()->action = [card] { card->Close(); };
  card->okBtn = &ok->gameObject();

  // Escape takes the card away before the panel under it sees the key.
  auto* escape = panel->AddComponent<KeyAction>();
  escape->SetExecutionOrder(-10);
  escape->action = [card] { card->Close(); };

  // Each prize: the picture at its own proportions, the rarity and note in their colours, OK
  // in the middle when it stands alone.
  card->onShown.Add([card, picture, ok, wear] {
    if (auto* r = picture->gameObject().GetComponent<engine::RectTransform>())
      r->sizeDelta = FitCard(picture->sprite, kCardPictureBox);
    if (engine::Text* t = card->rarityTxt.get())
      t->color = t->text == ShopObj::RarityLabel(BuyType::Coins) ? kCardCommon : kCardRare;
    if (engine::Text* t = card->noteTxt.get())
      t->color = card->result().duplicate ? kCardCoins : kCardNew;
    PlaceCard(&ok->gameObject(), {wear->gameObject().activeSelf() ? 90.0f : 0.0f, kCardButtonsY});
  });
  return card;
}

}  // namespace deepfin
