// The shop: the catalogue's fish, crowns and swords on three tabs, bought at random, with what
// the fish wears on the left, the wallet at the top right and a coins video.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Paint.h"
#include "menu/MenuManager.h"
#include "menu/Shop.h"
#include "menu/ShopObj.h"
#include "profile/UpdateCurrencyText.h"
#include "scenes/Art.h"
#include "scenes/Catalogue.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/ShopStock.h"
#include "scenes/UiBuilder.h"

namespace deepfin {
namespace shopui {

using engine::Color;
using engine::GameObject;
using engine::PixelBuffer;
using engine::Vec2;
namespace paint = engine::Paint;

// Shared palette. kCommon and kRare tint the rarity labels, while gold and gem blue mark amounts
// in each currency, on the buy buttons as in the wallet.
const Color kCream = Color::FromRgba8(255, 245, 200);
const Color kCaption = Color::FromRgba8(170, 205, 235);
const Color kCommon = Color::FromRgba8(190, 210, 230);
const Color kRare = Color::FromRgba8(255, 200, 70);
const Color kGold = Color::FromRgba8(255, 220, 90);
const Color kGemBlue = Color::FromRgba8(120, 230, 250);
const Color kBox = Color::FromRgba8(20, 70, 120, 240);
const Color kCoinsBtn = Color::FromRgba8(200, 130, 30, 240);
const Color kGemsBtn = Color::FromRgba8(40, 130, 190, 240);
const Color kVideoBtn = Color::FromRgba8(200, 90, 40, 240);
const Color kBackBtn = Color::FromRgba8(60, 80, 110, 240);

// Bottom centre of the parent, so a y offset is the height above its lower edge. The buy buttons
// and the shortage panel's row hang from it.
const ui::Anchor kBottom{{0.5f, 0}, {0.5f, 0}};

// The box the entries of a tab sit in, and the worn pictures beside it.
constexpr Vec2 kGridCentre{70, 0};
// Six fish cells of 84 with gaps of 8 take 544 of the 560 units, and four crown or sword cells of
// 120 take 504. Wider cells or more columns need a wider box.
constexpr Vec2 kGridSize{560, 280};
// The right edge of this box is at -305 + 70 = -235 and the entries' box starts at 70 - 280 =
// -210, which leaves 25 units between them. Move or resize the two together.
constexpr Vec2 kWornCentre{-305, 10};
constexpr Vec2 kWornSize{140, 220};

// An entry's frame, painted at twice the size of the crown and sword cells (fish cells are a
// little smaller and share it): a deep tile with a thin rim, or lit with a gold rim.
engine::Sprite EntryFrame(bool selected) {
  // Painted once, on the first call, and then shared by each entry and by the shop's own normal
  // and selected sprites.
  static const engine::Sprite frames[2] = {
      paint::MakeSprite(
          "shop_entry", 240, 220, 64,
          [](PixelBuffer& b) {
            paint::FillRoundedRect(b, {2, 2}, {236, 216}, 26, Color::FromRgba8(25, 50, 90, 245));
            paint::StrokeRoundedRect(b, {3, 3}, {234, 214}, 25, 3, Color::FromRgba8(70, 120, 175));
          }),
      paint::MakeSprite(
          "shop_entry_selected", 240, 220, 64,
          [](PixelBuffer& b) {
            paint::FillRoundedRect(b, {2, 2}, {236, 216}, 26, Color::FromRgba8(40, 100, 160, 250));
            paint::StrokeRoundedRect(b, {5, 5}, {230, 210}, 23, 8, kGold);
          }),
  };
  return frames[selected ? 1 : 0];
}

// A tab button, 120 x 40 at twice the size: dim, or lit with a light rim.
engine::Sprite TabFrame(bool selected) {
  // Both states are painted at the same size, so swapping them does not shift or resize the tab.
  static const engine::Sprite frames[2] = {
      paint::MakeSprite(
          "shop_tab", 240, 80, 64,
          [](PixelBuffer& b) {
            paint::FillRoundedRect(b, {1, 1}, {238, 78}, 24, Color::FromRgba8(30, 55, 90));
          }),
      paint::MakeSprite(
          "shop_tab_selected", 240, 80, 64,
          [](PixelBuffer& b) {
            paint::FillRoundedRect(b, {1, 1}, {238, 78}, 24, Color::FromRgba8(30, 150, 190, 250));
            paint::StrokeRoundedRect(b, {3, 3}, {234, 74}, 22, 5, kCream);
          }),
  };
  return frames[selected ? 1 : 0];
}

// A padlock, 36 x 44.
engine::Sprite Padlock() {
  static const engine::Sprite s = paint::MakeSprite("shop_lock", 36, 44, 64, [](PixelBuffer& b) {
    const Color metal = Color::FromRgba8(225, 230, 240);
    // The shackle goes first so that the body, painted after it, covers its lower part. The dark
    // rectangle is 2 pixels larger than the metal one on each side and remains as an outline.
    paint::StrokeEllipse(b, {18, 17}, {9.5f, 11}, 5, Color::FromRgba8(150, 160, 175));
    paint::FillRoundedRect(b, {4, 18}, {28, 24}, 5, Color::FromRgba8(40, 45, 60));
    paint::FillRoundedRect(b, {6, 20}, {24, 20}, 4, metal);
    // The keyhole is a disc with a triangle running down from it. Rows count downwards in the
    // buffer.
    paint::FillCircle(b, {18, 28}, 3.2f, Color::FromRgba8(50, 55, 70));
    paint::FillTriangle(b, {16.5f, 29}, {19.5f, 29}, {18, 36}, Color::FromRgba8(50, 55, 70));
  });
  return s;
}

// A white tick on a green disc, 32 x 32: owned, tap to wear.
engine::Sprite OwnedMark() {
  static const engine::Sprite s = paint::MakeSprite("shop_owned", 32, 32, 64, [](PixelBuffer& b) {
    paint::FillCircle(b, {16, 16}, 15, Color::FromRgba8(20, 90, 45));
    paint::FillCircle(b, {16, 16}, 13, Color::FromRgba8(60, 190, 100));
    // Draws a thick line by stamping 17 discs from one end to the other. On the longer stroke they
    // lie about 0.9 pixels apart against a radius of 2.4, so they merge into a solid line with
    // round ends.
    auto stroke = [&b](Vec2 from, Vec2 to) {
      for (int k = 0; k <= 16; ++k) {
        const float t = static_cast<float>(k) / 16;
        paint::FillCircle(b, from + (to - from) * t, 2.4f, {1, 1, 1, 1});
      }
    };
    // The second stroke begins where the first ends, which joins them at the tick's low point.
    stroke({9, 16.5f}, {14, 21.5f});
    stroke({14, 21.5f}, {23.5f, 10.5f});
  });
  return s;
}

// Returns the button it was given, so a caller can build, wire and store it in one expression. `b`
// must be a real button: it is used without a check.
engine::Button* Clickable(engine::Button* b, std::function<void()> action) {
  b->gameObject().AddComponent<ClickAction>()->action = std::move(action);
  return b;
}

// Fish leaves the switch and shares the final return with any value outside the enum. The result
// becomes part of the entries' object names.
const char* KindName(ObjectType kind) {
  switch (kind) {
    case ObjectType::Crown:
      return "Crown";
    case ObjectType::Sword:
      return "Sword";
    case ObjectType::Fish:
      break;
  }
  return "Fish";
}

// `index` counts within its own kind: crown 2 and sword 2 are different items.
engine::Sprite IconOf(ObjectType kind, int index) {
  switch (kind) {
    case ObjectType::Crown:
      return CrownIcon(index);
    case ObjectType::Sword:
      return SwordIcon(index);
    case ObjectType::Fish:
      break;
  }
  return FishIcon(index);
}

// The picture size of an item in a cell `cellHeight` high: the sprite's own shape.
Vec2 PictureSize(ObjectType kind, float cellHeight) {
  // The base sizes belong to cells 110 high for crowns and swords and 80 high for fish, the
  // heights the tabs use. There the factor is 1, and another height scales the picture without
  // changing its proportions.
  switch (kind) {
    case ObjectType::Crown:
      return Vec2{60, 50} * (cellHeight / 110);
    case ObjectType::Sword:
      return Vec2{100, 25} * (cellHeight / 110);
    case ObjectType::Fish:
      break;
  }
  return Vec2{64, 40} * (cellHeight / 80);
}

// One entry: its frame (the button), the item's picture, the rarity label, the lock while not
// owned and the tick while owned. Named "<Kind>Entry<index>".
ShopObj* MakeEntry(engine::Engine& e, GameObject* parent, ObjectType kind, int index, Vec2 at,
                   Vec2 cell) {
  // Crown 3 is named "CrownEntry3". The frame starts unselected, and the entry gets it as its
  // background below so that it can be changed later.
  auto* frame =
      ui::MakeImage(e, parent, std::string(KindName(kind)) + "Entry" + std::to_string(index),
                    ui::kCenter, at, cell, {1, 1, 1, 1}, EntryFrame(false));
  GameObject* o = &frame->gameObject();
  // The button must be there before the ClickAction added at the end, which looks for it when it
  // wakes.
  o->AddComponent<engine::Button>();
  const float h = cell.y;
  // Raised by a tenth of the cell's height to leave room for the rarity label: in a cell 110 high
  // the picture sits 11 above the centre and the label about 37 below.
  auto* picture = ui::MakeImage(e, o, "Picture", ui::kCenter, {0, h * 0.1f}, PictureSize(kind, h),
                                {1, 1, 1, 1}, IconOf(kind, index));
  // The picture lies over the button, so it must not catch the pointer, or taps on it would miss
  // the frame. The lock and the marks are set the same way.
  picture->raycastTarget = false;
  const BuyType rarity = ShopStock::RarityOf(kind, index);
  // Created empty and handed to the entry, which holds it as buyType. Only the colour is settled
  // here: anything but Coins gets the rare tint.
  engine::Text* label =
      ui::MakeText(e, o, "Rarity", ui::kCenter, {0, -h * 0.34f}, {cell.x - 6, h * 0.2f}, "",
                   std::max(11.0f, h * 0.15f), rarity == BuyType::Coins ? kCommon : kRare);

  // The lock dims the tile but leaves the item in view: it is what a draw may bring.
  auto* lock =
      ui::MakeImage(e, o, "Lock", ui::kStretch, {}, {-6, -6}, Color::FromRgba8(5, 15, 30, 120),
                    art::RoundedRect(static_cast<int>(cell.x) - 6, static_cast<int>(cell.y) - 6));
  lock->raycastTarget = false;
  // A fish cell 80 high gives a mark of 16, and a crown or sword cell 110 high gives 22.
  const float mark = std::max(16.0f, h * 0.2f);
  // The offset is from the cell's centre to the mark's centre. In a 120 x 110 cell it is 44.6
  // across and 38.5 up, which keeps the mark's edges about 5 units inside the tile.
  const Vec2 corner{cell.x / 2 - mark * 0.7f, h / 2 - mark * 0.75f};
  // A child of the lock, so it appears and disappears with it. The tick below uses the same corner
  // but belongs to the tile, since it must show when the lock does not. The 0.82 keeps the
  // padlock's 36 x 44 shape.
  ui::MakeImage(e, &lock->gameObject(), "Padlock", ui::kCenter, corner, {mark * 0.82f, mark},
                {1, 1, 1, 1}, Padlock())
      ->raycastTarget = false;
  auto* owned =
      ui::MakeImage(e, o, "Owned", ui::kCenter, corner, {mark, mark}, {1, 1, 1, 1}, OwnedMark());
  owned->raycastTarget = false;

  auto* entry = o->AddComponent<ShopObj>();
  entry->objectType = kind;
  entry->rarity = rarity;
  // An item's number goes into one of two fields by kind, and the other stays 0. Fish 3 has index
  // 0 and fishID 3, while sword 3 has index 3 and fishID 0. Code reading an entry must look at
  // objectType first.
  entry->index = kind == ObjectType::Fish ? 0 : index;
  entry->fishID = kind == ObjectType::Fish ? index : 0;
  entry->buyType = label;
  entry->lockObj = &lock->gameObject();
  // Despite the field's name this is the tick picture, which takes no pointer. Presses arrive
  // through the frame's button.
  entry->selectBtn = &owned->gameObject();
  entry->background = frame;
  entry->picture = picture;
  // The raw pointer is sound because the entry sits on the same object as the action that uses it.
  o->AddComponent<ClickAction>()->action = [entry] { entry->Select(); };
  return entry;
}

// A buy button: what it draws over the price with its currency's icon.
engine::Button* BuyButton(engine::Engine& e, GameObject* page, const std::string& name, Vec2 at,
                          const std::string& what, int price, bool gems) {
  // The button's own label stays empty, because its face is made of separate parts: what is drawn
  // in the upper line, the icon and price in the lower one.
  auto* b = ui::MakeButton(e, page, name, kBottom, at, {170, 50}, "", gems ? kGemsBtn : kCoinsBtn);
  GameObject* o = &b->gameObject();
  ui::MakeText(e, o, "What", ui::kCenter, {0, 11}, {160, 20}, what, 15, kCream);
  ui::MakeImage(e, o, "Icon", ui::kCenter, {-32, -11}, {18, 18}, {1, 1, 1, 1},
                gems ? art::Gem() : art::Coin())
      ->raycastTarget = false;
  engine::Text* p = ui::MakeText(e, o, "Price", ui::kCenter, {17, -11}, {70, 22},
                                 std::to_string(price), 18, gems ? kGemBlue : kGold);
  // Left alignment fixes where the number starts, 5 units right of the icon, however many digits
  // the price has.
  p->alignment = engine::Text::Align::Left;
  return b;
}

// What differs between the three tabs. `title` follows "Random " on the buy buttons, hence its
// lower case. `columns` is a divisor in the layout and must be above 0.
struct Tab {
  ObjectType kind;
  const char* title;
  const char* pageName;
  const char* parentName;
  const char* tabName;
  int count;
  int columns;
  Vec2 cell;
};

// A tab's page: the box of entries and its two buy buttons.
void BuildPage(engine::Engine& e, GameObject* shopObj, Shop& shop, const Tab& t) {
  // Call once for each kind: entries are appended to the shop's list, so a second call would list
  // the items twice.
  GameObject* page = &ui::MakeRect(e, shopObj, t.pageName, ui::kStretch, {}, {})->gameObject();
  auto* box =
      ui::MakeImage(e, page, "Box", ui::kCenter, kGridCentre, kGridSize, kBox,
                    art::RoundedRect(static_cast<int>(kGridSize.x), static_cast<int>(kGridSize.y)));
  GameObject* grid =
      &ui::MakeRect(e, &box->gameObject(), t.parentName, ui::kStretch, {}, {})->gameObject();

  // Rounds up, so 13 items in 6 columns make 3 rows. An empty catalogue still counts as one row,
  // which keeps the division below from dividing by zero.
  const int rows = std::max(1, (t.count + t.columns - 1) / t.columns);
  // Rows stand a cell plus 8 apart while they fit and move closer when they do not. Two rows of
  // crowns use 118, as 264 / 2 is more, but three use 264 / 3 = 88. The columns have no such
  // limit.
  const Vec2 step{t.cell.x + 8, std::min(t.cell.y + 8, (kGridSize.y - 16) / rows)};
  std::vector<engine::Ref<ShopObj>>& list = t.kind == ObjectType::Fish    ? shop.fishes
                                            : t.kind == ObjectType::Crown ? shop.crowns
                                                                          : shop.swords;
  for (int i = 0; i < t.count; ++i) {
    const int col = i % t.columns, row = i / t.columns;
    // Centres the full grid on the box. Four columns with a step of 128 stand at -192, -64, 64 and
    // 192. Row 0 is at the top, and a short last row fills from the left.
    const Vec2 at{(static_cast<float>(col) - (t.columns - 1) / 2.0f) * step.x,
                  ((rows - 1) / 2.0f - static_cast<float>(row)) * step.y};
    // Added in catalogue order, so an entry's place in the list equals its item number.
    list.emplace_back(MakeEntry(e, grid, t.kind, i, at, t.cell));
  }

  // Indexed by the enum's value, so the price table must follow the order of ObjectType. It must
  // also be filled before the page is built, because the buttons print the prices now and are not
  // refreshed here.
  const Shop::DrawPrice& price = shop.drawPrices[static_cast<std::size_t>(t.kind)];
  const std::string what = std::string("Random ") + t.title;
  // The click actions copy this pointer and outlive the call. The shop component sits on the
  // object that holds the pages, so both belong to the same tree.
  Shop* s = &shop;
  engine::Button* coins = nullptr;
  engine::Button* gems = nullptr;
  // Each kind has its own pair of draw methods and its own fields in the shop, so a new kind needs
  // a case here as well as a row in the tab table.
  switch (t.kind) {
    case ObjectType::Fish:
      coins = Clickable(BuyButton(e, page, "FishBuyCoinBtn", {-50, 40}, what, price.coins, false),
                        [s] { s->RandomBuyFishCoins(); });
      gems = Clickable(BuyButton(e, page, "FishBuyGemsBtn", {140, 40}, what, price.gems, true),
                       [s] { s->RandomBuyFishGems(); });
      shop.fishBuyCoinBtn = coins;
      shop.fishBuyGemsBtn = gems;
      // The grid and the whole page are stored separately: the first holds just the entries, the
      // second also the box and the buy buttons.
      shop.fishParent = grid;
      shop.fishShopPanel = page;
      break;
    case ObjectType::Crown:
      coins = Clickable(BuyButton(e, page, "CrownBuyBtn", {-50, 40}, what, price.coins, false),
                        [s] { s->RandomBuyCrowns(); });
      gems = Clickable(BuyButton(e, page, "CrownBuyGemsBtn", {140, 40}, what, price.gems, true),
                       [s] { s->RandomBuyCrownsGems(); });
      shop.crownBuyBtn = coins;
      shop.crownBuyGemsBtn = gems;
      shop.crownsParent = grid;
      shop.crownShopPanel = page;
      break;
    case ObjectType::Sword:
      coins = Clickable(BuyButton(e, page, "SwordBuyBtn", {-50, 40}, what, price.coins, false),
                        [s] { s->RandomBuySwords(); });
      gems = Clickable(BuyButton(e, page, "SwordBuyGemsBtn", {140, 40}, what, price.gems, true),
                       [s] { s->RandomBuySwordsGems(); });
      shop.swordBuyBtn = coins;
      shop.swordBuyGemsBtn = gems;
      shop.swordsParent = grid;
      shop.swordShopPanel = page;
      break;
  }
}

// The pictures of what the fish wears, in a box left of the entries.
void BuildWorn(engine::Engine& e, GameObject* shopObj, Shop& shop) {
  auto* box =
      ui::MakeImage(e, shopObj, "Wearing", ui::kCenter, kWornCentre, kWornSize, kBox,
                    art::RoundedRect(static_cast<int>(kWornSize.x), static_cast<int>(kWornSize.y)));
  GameObject* b = &box->gameObject();
  ui::MakeText(e, b, "Caption", ui::kCenter, {0, 88}, {130, 22}, "WEARING", 15, kCaption);
  // The three pictures are made without a sprite, and the shop keeps them to fill in. Their sizes
  // repeat the proportions used in the entries: 112 x 70 for 64 x 40, 54 x 45 for 60 x 50, 104 x
  // 26 for 100 x 25.
  shop.wornFish = ui::MakeImage(e, b, "WornFish", ui::kCenter, {0, 40}, {112, 70}, {1, 1, 1, 1});
  shop.wornCrown = ui::MakeImage(e, b, "WornCrown", ui::kCenter, {0, -22}, {54, 45}, {1, 1, 1, 1});
  shop.wornSword = ui::MakeImage(e, b, "WornSword", ui::kCenter, {0, -72}, {104, 26}, {1, 1, 1, 1});
}

// The coins and gems, where the menu shows them.
void BuildWallet(engine::Engine& e, GameObject* shopObj) {
  // Makes one wallet line. The "0" is a placeholder: the UpdateCurrencyText added to the label is
  // told which currency it stands for.
  auto line = [&](const char* name, float y, engine::Sprite icon, Color color,
                  UpdateCurrencyText::CurrencyType type) {
    ui::MakeImage(e, shopObj, std::string(name) + "Icon", ui::kTopRight, {-160, y}, {28, 28},
                  {1, 1, 1, 1}, std::move(icon));
    engine::Text* t =
        ui::MakeText(e, shopObj, name, ui::kTopRight, {-65, y}, {150, 36}, "0", 24, color);
    // The number grows to the right from a fixed start, 6 units after the icon, so it does not
    // slide under it.
    t->alignment = engine::Text::Align::Left;
    t->gameObject().AddComponent<UpdateCurrencyText>()->currencyType = type;
  };
  line("ShopCoins", -30, art::Coin(), kGold, UpdateCurrencyText::CurrencyType::Coins);
  line("ShopGems", -64, art::Gem(), kGemBlue, UpdateCurrencyText::CurrencyType::Gems);
}

// The video for coins: a play mark and what it brings.
engine::Button* VideoButton(engine::Engine& e, GameObject* parent, const std::string& name,
                            ui::Anchor a, Vec2 at, Shop& shop) {
  // Used twice, in the shop's corner and in the shortage panel, so name, anchor and place come
  // from the caller while the look and the action stay the same.
  auto* b = ui::MakeButton(e, parent, name, a, at, {150, 50}, "", kVideoBtn);
  GameObject* o = &b->gameObject();
  ui::MakeText(e, o, "What", ui::kCenter, {8, 11}, {120, 20}, "Free coins", 15, kCream);
  ui::MakeImage(e, o, "Play", ui::kCenter, {-52, 0}, {22, 22}, {1, 1, 1, 1}, art::PlayIcon())
      ->raycastTarget = false;
  ui::MakeImage(e, o, "Coin", ui::kCenter, {-14, -11}, {16, 16}, {1, 1, 1, 1}, art::Coin())
      ->raycastTarget = false;
  // Printed from the stock's constant, so the promise on the button changes with it.
  engine::Text* amount = ui::MakeText(e, o, "Amount", ui::kCenter, {32, -11}, {70, 22},
                                      "+" + std::to_string(ShopStock::kVideoCoins), 17, kGold);
  amount->alignment = engine::Text::Align::Left;
  Shop* s = &shop;
  return Clickable(b, [s] { s->WatchAdForCoins(); });
}

// Over the shop when a draw cannot be paid: what is short, where more comes from, and a row at
// the bottom: the coins video beside Close for a coin shortage, Close alone in the middle for
// gems.
void BuildShortage(engine::Engine& e, GameObject* shopObj, Shop& shop) {
  // The title given here speaks of coins only, so the shop also gets the text itself and can
  // reword it for gems.
  GameObject* panel = ui::MakePanel(e, shopObj, "ShortagePanel", "Not enough coins");
  GameObject* box = PanelBox(panel);
  shop.shortagePanel = panel;
  // Relies on the panel's box having a child named "Title" with a Text on it. Neither lookup is
  // checked, so renaming that child breaks the build of the shop.
  shop.shortageTitle = box->FindChild("Title")->GetComponent<engine::Text>();
  // Title, hint and the row of buttons, with nothing empty between them.
  box->GetComponent<engine::RectTransform>()->sizeDelta = {360, 190};
  // The background is painted for the new size, so that its corners are not stretched. Keep these
  // numbers equal to sizeDelta above.
  box->GetComponent<engine::Image>()->sprite = art::RoundedRect(360, 190);
  ui::MakeText(e, box, "Hint", ui::kCenter, {0, 8}, {330, 22},
               "Matches, daily rewards and the wheel pay more.", 14, kCaption);
  // The video spans -153 to -3 and Close 20 to 150, so both fit in the 360-wide box with a gap of
  // 23.
  GameObject* video =
      &VideoButton(e, box, "ShortageVideoBtn", kBottom, {-78, 34}, shop)->gameObject();
  shop.shortageVideo = video;
  Shop* s = &shop;
  engine::Button* close = Clickable(
      ui::MakeButton(e, box, "ShortageClose", kBottom, {85, 34}, {130, 40}, "Close", kBackBtn),
      [s] { s->CloseShortage(); });
  // The shop shows or hides the video before it shows the panel.
  auto* closeRect = close->gameObject().GetComponent<engine::RectTransform>();
  // Runs at each opening, so Close is placed afresh for the shortage at hand. activeSelf asks
  // about the video's own switch, whatever the state of its parents.
  panel->AddComponent<EnableAction>()->action = [video, closeRect] {
    closeRect->anchoredPosition.x = video->activeSelf() ? 85 : 0;
  };
  // Escape closes this panel alone, before the menu's Escape would leave the shop too.
  panel->AddComponent<KeyAction>()->action = [s] { s->CloseShortage(); };
}

}  // namespace shopui

// Builds the whole shop under `canvas` and returns it hidden. The shop's prices and sprites are
// set before the pages that read them. The backdrop comes first and the shortage panel last, which
// puts one behind and the other over the rest. `menu` is kept by address for the Back button, so
// it must live as long as the panel does.
engine::GameObject* BuildShopPanel(engine::Engine& e, engine::GameObject* canvas,
                                   MenuManager& menu) {
  using namespace shopui;
  GameObject* shopObj = &ui::MakeRect(e, canvas, "ShopPanel", ui::kStretch, {}, {})->gameObject();
  ui::MakeImage(e, shopObj, "Backdrop", ui::kStretch, {}, {}, {0.02f, 0.1f, 0.2f, 0.96f},
                art::Square());
  auto* shop = shopObj->AddComponent<Shop>();
  shop->drawPrices = ShopStock::kDrawPrices;
  // The same shared sprites the entries and tabs are built with, so an item returned to normal
  // looks as it did at the start.
  shop->selectedSprite = EntryFrame(true);
  shop->normalSprite = EntryFrame(false);
  shop->panelBtnSelectedSprite = TabFrame(true);
  shop->panelBtnNormalSprite = TabFrame(false);

  ui::MakeText(e, shopObj, "Heading", ui::kTopLeft, {85, -34}, {150, 44}, "Shop", 32, kCream);
  BuildWallet(e, shopObj);

  // The number of entries on each tab comes from the catalogue, so new items appear here without a
  // change to the layout code.
  const Database& db = CatalogueDatabase();
  // The order matters: the position in this table is the number passed to TurnPanelOn, and it also
  // picks the label and the shop's field for the tab. Reorder all of them together.
  const Tab tabs[] = {
      {ObjectType::Fish,
       "fish",
       "FishShopPanel",
       "FishParent",
       "FishTab",
       static_cast<int>(db.fishList.size()),
       6,
       {84, 80}},
      {ObjectType::Crown,
       "crown",
       "CrownShopPanel",
       "CrownsParent",
       "CrownTab",
       static_cast<int>(db.crownList.size()),
       4,
       {120, 110}},
      {ObjectType::Sword,
       "sword",
       "SwordShopPanel",
       "SwordsParent",
       "SwordTab",
       static_cast<int>(db.swordList.size()),
       4,
       {120, 110}},
  };
  const char* tabLabels[] = {"Fish", "Crowns", "Swords"};
  for (int i = 0; i < 3; ++i) {
    const Tab& t = tabs[i];
    BuildPage(e, shopObj, *shop, t);
    // The tabs' centres fall at -95, 35 and 165, that is 130 apart for a width of 120. Half the
    // grid's offset shifts the row to the right, clear of the heading. The fish tab starts lit.
    auto* tab = ui::MakeImage(e, shopObj, t.tabName, ui::kTop,
                              {static_cast<float>(i - 1) * 130 + kGridCentre.x * 0.5f, -34},
                              {120, 40}, {1, 1, 1, 1}, TabFrame(i == 0));
    ui::MakeText(e, &tab->gameObject(), "Label", ui::kStretch, {}, {}, tabLabels[i], 20);
    tab->gameObject().AddComponent<engine::Button>();
    // `i` is copied, so each tab keeps its own number after the loop has moved on.
    tab->gameObject().AddComponent<ClickAction>()->action = [shop, i] { shop->TurnPanelOn(i); };
    (i == 0   ? shop->fishShopPanelBtn
     : i == 1 ? shop->crownShopPanelBtn
              : shop->swordShopPanelBtn) = tab;
  }
  BuildWorn(e, shopObj, *shop);
  VideoButton(e, shopObj, "WatchAdForCoinsBtn", ui::kBottomRight, {-85, 40}, *shop);

  MenuManager* m = &menu;
  Clickable(
      ui::MakeButton(e, shopObj, "Back", ui::kBottomLeft, {90, 40}, {130, 46}, "Back", kBackBtn),
      [m] { m->Back(); });
  BuildShortage(e, shopObj, *shop);
  // Hidden once everything is in place. The caller gets the root and has to activate it to open
  // the shop.
  shopObj->SetActive(false);
  return shopObj;
}

}  // namespace deepfin
