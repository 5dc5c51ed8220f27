// The prize wheel: a painted disc of eight sectors that turns under a fixed pointer, a free spin
// a day and more for a video, and the claim of what it lands on.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Paint.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/Spin_Slot.h"
#include "menu/SpinningWheel.h"
#include "scenes/Art.h"
#include "scenes/MenuParts.h"
#include "scenes/RewardIcons.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"
#include "scenes/WheelRewards.h"

namespace deepfin {

using engine::Color;
using engine::GameObject;
using engine::PixelBuffer;
using engine::Vec2;

namespace {

// Canvas units of the 800 x 450 reference.
constexpr Vec2 kBoxSize{620, 400};
constexpr Vec2 kWheelAt{-140, -14};  // the disc's centre in the box
constexpr float kDiscSize = 300;
constexpr float kRimSize = 322;
constexpr float kSlotRadius = 90;  // from the disc's centre to a slot's centre
constexpr float kColumnX = 165;    // the buttons' column, from the box's centre
// Pixels per canvas unit of the painted wheel parts, so they stay crisp on larger windows.
constexpr float kArtScale = 4.0f / 3.0f;

const Color kCream = Color::FromRgba8(255, 245, 200);
const Color kGold = Color::FromRgba8(240, 185, 50);
const Color kGoldDark = Color::FromRgba8(150, 95, 20);
const Color kFree = Color::FromRgba8(40, 170, 95, 240);
const Color kSpent = Color::FromRgba8(80, 95, 115, 240);
const Color kVideo = Color::FromRgba8(200, 90, 40, 240);
const Color kClaim = Color::FromRgba8(225, 150, 30, 245);

// A square sprite of `size` pixels.
engine::Sprite SquareSprite(const char* name, int size, std::function<void(PixelBuffer&)> paint) {
  return engine::Paint::MakeSprite(name, size, size, 64, std::move(paint));
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The disc: one sector per slot in the slot's colour, slot 0 centred at the top and the others
// following clockwise, lighter towards the middle, with cream lines between the sectors.
engine::Sprite DiscSprite() {
  static const engine::Sprite s =
      SquareSprite("wheel_disc", static_cast<int>(kDiscSize * kArtScale), [](PixelBuffer& buf) {
        const std::vector<WheelSlot>& slots = WheelSlots();
        const int n = static_cast<int>(slots.size());
        if (n == 0) return;
        const float half = static_cast<float>(buf.width) * 0.5f;
        const float radius = half - 1;
        const float segment = 360.0f / static_cast<float>(n);
        for (int y = 0; y < buf.height; ++y)
          for (int x = 0; x < buf.width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = half - (static_cast<float>(y) + 0.5f);  // up
            const float r = std::hypot(dx, dy);
            const float cover = engine::Clamp01(radius + 0.5f - r);
            if (cover <= 0) continue;
            // Degrees clockwise from the top.
            float bearing = 90 - std::atan2(dy, dx) * engine::kRad2Deg;
            bearing = std::fmod(bearing + segment * 0.5f + 720, 360.0f);
            const int i = std::min(n - 1, static_cast<int>(bearing / segment));
            Color c = Mix(slots[static_cast<std::size_t>(i)].face, {1, 1, 1, 1},
                          0.28f * (1 - r / radius));
            // Distance in pixels to the nearest border between sectors.
            const float off = std::fmod(bearing, segment);
            const float toBorder = r * std::sin(std::min(off, segment - off) * engine::kDeg2Rad);
            const float line = engine::Clamp01(2.2f - toBorder);
            c = Mix(c, kCream, line * engine::Clamp01(r / 12));
            engine::Paint::Blend(buf, x, y, c, cover);
          }
      });
  return s;
}

// The rim over the disc's edge: a gold band studded with lights.
engine::Sprite RimSprite() {
  static const engine::Sprite s =
      SquareSprite("wheel_rim", static_cast<int>(kRimSize * kArtScale), [](PixelBuffer& buf) {
        const float half = static_cast<float>(buf.width) * 0.5f;
        const float disc = kDiscSize * kArtScale * 0.5f;
        const float band = half - disc + 5;
        const Vec2 c{half, half};
        const float mid = half - band * 0.5f - 0.5f;
        engine::Paint::StrokeEllipse(buf, c, {mid, mid}, band, kGold, 1.5f);
        engine::Paint::StrokeEllipse(buf, c, {half - 1.5f, half - 1.5f}, 2, kGoldDark);
        engine::Paint::StrokeEllipse(buf, c, {disc - 4, disc - 4}, 2, kGoldDark);
        constexpr int kLights = 16;
        for (int k = 0; k < kLights; ++k) {
          const float a = (static_cast<float>(k) + 0.5f) * 2 * engine::kPi / kLights;
          const Vec2 at{c.x + std::cos(a) * mid, c.y + std::sin(a) * mid};
          engine::Paint::FillCircle(buf, at, band * 0.3f,
                                    k % 2 ? kCream : Color::FromRgba8(255, 120, 90));
        }
      });
  return s;
}

// The fixed pointer above the disc, pointing down at the slot it lands on.
engine::Sprite PointerSprite() {
  static const engine::Sprite s = SquareSprite("wheel_pointer", 64, [](PixelBuffer& buf) {
    engine::Paint::FillTriangle(buf, {8, 10}, {56, 10}, {32, 62}, {1, 1, 1, 1}, 1.5f);
    engine::Paint::FillTriangle(buf, {15, 14}, {49, 14}, {32, 52}, Color::FromRgba8(220, 40, 50));
    engine::Paint::FillCircle(buf, {32, 14}, 10, {1, 1, 1, 1});
    engine::Paint::FillCircle(buf, {32, 14}, 7, kGold);
  });
  return s;
}

// The cap over the disc's axle.
engine::Sprite HubSprite() {
  static const engine::Sprite s = SquareSprite("wheel_hub", 80, [](PixelBuffer& buf) {
    engine::Paint::FillCircle(buf, {40, 40}, 38, kGoldDark);
    engine::Paint::FillCircle(buf, {40, 40}, 33, kGold);
    engine::Paint::FillCircle(buf, {40, 40}, 18, Color::FromRgba8(255, 220, 110));
    engine::Paint::FillEllipse(buf, {32, 28}, {9, 5}, Color::FromRgba8(255, 250, 220, 200));
  });
  return s;
}

std::string RewardWords(const PassReward& r) {
  switch (r.rewardType) {
    case PassRewardType::Coins:
      return std::to_string(r.rewardAmount) + " coins";
    case PassRewardType::Gems:
      return std::to_string(r.rewardAmount) + " gems";
    case PassRewardType::Fish:
      return "a new fish";
    case PassRewardType::Crown:
      return "a crown";
    case PassRewardType::Sword:
      return "a sword";
  }
  return "a prize";
}

// Sizes an icon to fit `side` x `side` without stretching it. A long thin picture (a sword) lies
// across the square's diagonal, where it has room to show.
void FitIcon(engine::Image* icon, float side) {
  auto* r = icon->gameObject().GetComponent<engine::RectTransform>();
  if (!icon->sprite || !r) return;
  const float w = static_cast<float>(std::max(1, icon->sprite->width));
  const float h = static_cast<float>(std::max(1, icon->sprite->height));
  const float aspect = w / h;
  if (aspect >= 2.5f || aspect <= 0.4f) {
    const float length = side * 1.35f;
    r->sizeDelta = aspect > 1 ? Vec2{length, length / aspect} : Vec2{length * aspect, length};
    icon->transform().SetLocalRotation(engine::Quat::AroundZ(aspect > 1 ? 45.0f : -45.0f));
    return;
  }
  r->sizeDelta = aspect > 1 ? Vec2{side, side / aspect} : Vec2{side * aspect, side};
  icon->transform().SetLocalRotation(engine::Quat::Identity());
}

engine::Text* LabelOf(engine::Button* b) {
  GameObject& o = b->gameObject();
  return o.children().empty() ? nullptr : o.children()[0]->GetComponent<engine::Text>();
}

// The disc with its slots, turning inside a fixed rim, under a fixed pointer.
void BuildWheel(engine::Engine& e, GameObject* box, SpinningWheel& wheel) {
  GameObject* holder =
      &ui::MakeRect(e, box, "Wheel", ui::kCenter, kWheelAt, {kRimSize, kRimSize})->gameObject();
  ui::MakeImage(e, holder, "Shadow", ui::kCenter, {4, -6}, {kRimSize, kRimSize},
                {0, 0.02f, 0.08f, 0.35f}, art::Disc());
  engine::Image* disc = ui::MakeImage(e, holder, "SpinWheel", ui::kCenter, {},
                                      {kDiscSize, kDiscSize}, {1, 1, 1, 1}, DiscSprite());
  disc->raycastTarget = false;
  wheel.spinWheel = &disc->gameObject();

  const std::vector<WheelSlot>& table = WheelSlots();
  const float segment = table.empty() ? 0 : 360.0f / static_cast<float>(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Slot i sits `i` segments clockwise from the top, its icon facing out.
    const float turn = -segment * static_cast<float>(i);
    const float bearing = (90 + turn) * engine::kDeg2Rad;
    engine::RectTransform* place =
        ui::MakeRect(e, &disc->gameObject(), "Slot" + std::to_string(i), ui::kCenter,
                     {std::cos(bearing) * kSlotRadius, std::sin(bearing) * kSlotRadius}, {64, 84});
    place->transform().SetLocalRotation(engine::Quat::AroundZ(turn));
    auto* slot = place->gameObject().AddComponent<Spin_Slot>();
    slot->reward = table[i].reward;
    DressReward(slot->reward);
    engine::Image* icon = ui::MakeImage(e, &place->gameObject(), "Icon", ui::kCenter, {0, 18},
                                        {40, 40}, {1, 1, 1, 1});
    icon->raycastTarget = false;
    icon->sprite = slot->reward.icon;
    FitIcon(icon, 40);
    slot->rewardImage = icon;
    slot->rewardAmount = ui::MakeText(e, &place->gameObject(), "Amount", ui::kCenter, {0, -20},
                                      {64, 22}, "", 18, {1, 1, 1, 1});
    wheel.slots.push_back(slot);
  }

  ui::MakeImage(e, holder, "Rim", ui::kCenter, {}, {kRimSize, kRimSize}, {1, 1, 1, 1}, RimSprite())
      ->raycastTarget = false;
  ui::MakeImage(e, holder, "Hub", ui::kCenter, {}, {44, 44}, {1, 1, 1, 1}, HubSprite())
      ->raycastTarget = false;
  ui::MakeImage(e, holder, "Pointer", ui::kCenter, {0, kDiscSize * 0.5f + 4}, {34, 34},
                {1, 1, 1, 1}, PointerSprite())
      ->raycastTarget = false;
}

}  // namespace

engine::GameObject* BuildWheelPanel(engine::Engine& e, engine::GameObject* over,
                                    MenuManager& menu) {
  GameObject* panel = ui::MakePanel(e, over, "WheelPanel", "Prize wheel");
  GameObject* box = PanelBox(panel);
  if (auto* r = box->GetComponent<engine::RectTransform>()) r->sizeDelta = kBoxSize;
  if (auto* img = box->GetComponent<engine::Image>())
    img->sprite = art::RoundedRect(static_cast<int>(kBoxSize.x), static_cast<int>(kBoxSize.y));
  // The panel's title heads the buttons' column.
  for (auto& child : box->children())
    if (child->name() == "Title") {
      auto* r = child->GetComponent<engine::RectTransform>();
      r->anchoredPosition = {kColumnX, -44};
      r->sizeDelta = {260, 50};
    }

  auto* wheel = panel->AddComponent<SpinningWheel>();
  menu.spinWheel = wheel;
  BuildWheel(e, box, *wheel);

  engine::Text* info =
      ui::MakeText(e, box, "WheelInfo", ui::kCenter, {kColumnX, 106}, {270, 28}, "", 18, kCream);

  GameObject* spins = &ui::MakeRect(e, box, "SpinBtns", ui::kStretch, {}, {})->gameObject();
  wheel->spinBtns = spins;
  engine::Button* free = ui::MakeButton(e, spins, "SpinBtnFree", ui::kCenter, {kColumnX, 46},
                                        {210, 56}, "FREE SPIN", kFree);
  free->gameObject().AddComponent<ClickAction>()->action = [wheel] { wheel->SpinWheel(true); };
  wheel->spinBtnFree = free;
  engine::Button* video =
      ui::MakeButton(e, spins, "SpinBtnVideo", ui::kCenter, {kColumnX, -22}, {210, 56}, "", kVideo);
  ui::MakeImage(e, &video->gameObject(), "Icon", ui::kCenter, {-68, 0}, {26, 26}, {1, 1, 1, 1},
                art::PlayIcon());
  ui::MakeText(e, &video->gameObject(), "Text", ui::kCenter, {16, 0}, {150, 30}, "SPIN AGAIN", 22);
  video->gameObject().AddComponent<ClickAction>()->action = [wheel] { wheel->SpinWheel(false); };

  // The claim: what the wheel landed on, and the button that pays it.
  engine::Button* claim =
      ui::MakeButton(e, box, "ClaimBtn", ui::kCenter, {kColumnX, 12}, {210, 84}, "", kClaim);
  GameObject* c = &claim->gameObject();
  ui::MakeText(e, c, "Text", ui::kCenter, {0, 20}, {190, 30}, "CLAIM", 26);
  engine::Image* prizeIcon =
      ui::MakeImage(e, c, "Icon", ui::kCenter, {-34, -16}, {34, 34}, {1, 1, 1, 1});
  engine::Text* prizeAmount = ui::MakeText(e, c, "Amount", ui::kCenter, {34, -16}, {84, 30}, "", 22,
                                           Color::FromRgba8(255, 248, 225));
  prizeAmount->alignment = engine::Text::Align::Left;
  c->AddComponent<ClickAction>()->action = [wheel] { wheel->Claim(); };
  claim->defaultFocus = true;  // the prize waiting takes the first focus, not Close
  c->SetActive(false);
  wheel->claimBtn = c;

  GameObject* close = CloseButton(e, box, [panel] { panel->SetActive(false); });
  if (auto* r = close->GetComponent<engine::RectTransform>()) r->anchoredPosition = {kColumnX, 40};
  wheel->closeBtn = close;
  // Escape closes it as the button does, not while the disc turns.
  panel->AddComponent<KeyAction>()->action = [panel, close] {
    if (close->activeSelf()) panel->SetActive(false);
  };

  wheel->onChanged.Add([wheel, info, free, prizeIcon, prizeAmount] {
    engine::Text* freeLabel = LabelOf(free);
    if (auto* look = free->gameObject().GetComponent<engine::Image>())
      look->color = free->interactable ? kFree : kSpent;
    if (freeLabel) {
      freeLabel->text = free->interactable ? "FREE SPIN" : "Free again tomorrow";
      freeLabel->fontSize = free->interactable ? 25 : 19;
    }
    if (const Spin_Slot* won = wheel->currentRewardSlot.get()) {
      const PassReward& r = won->reward;
      if (r.OwnedAlready(wheel->engine().store()))
        info->text = "Yours already: +" + std::to_string(r.DuplicatePay()) + " coins";
      else if (r.IsItem())
        info->text = "You won the " + RevealLook(r).name + "!";
      else
        info->text = "You won " + RewardWords(r) + "!";
      prizeIcon->sprite = won->reward.icon;
      FitIcon(prizeIcon, 34);
      prizeAmount->text = std::to_string(won->reward.rewardAmount);
    } else if (wheel->isSpinning) {
      info->text = "Good luck!";
    } else {
      info->text = free->interactable ? "Your free spin is ready!" : "Watch a video to spin again";
    }
  });
  return panel;
}

}  // namespace deepfin
