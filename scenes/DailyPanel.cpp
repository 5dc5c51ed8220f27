// The daily rewards: seven days of gifts in a row, each locked, ready to claim or claimed, with
// a status line under the title. Laid out in a 720 x 380 box of the 800 x 450 canvas.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Paint.h"
#include "engine/store/ProfileStore.h"
#include "menu/DailyReward.h"
#include "menu/DailyRewardManager.h"
#include "profile/Constants.h"
#include "scenes/Art.h"
#include "scenes/DailyRewardTable.h"
#include "scenes/MenuParts.h"
#include "scenes/RewardIcons.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PixelBuffer;
using engine::Vec2;

constexpr Vec2 kBoxSize{720, 380};
constexpr Vec2 kSlotSize{88, 180};
constexpr float kSlotStep = 96;  // from one day's centre to the next
constexpr float kFootY = -62;    // the claim button, padlock and tick, from the slot's centre

const Color kCaption = Color::FromRgba8(170, 205, 235);
const Color kDailyGold = Color::FromRgba8(255, 220, 90);
const Color kCard = Color::FromRgba8(12, 48, 90, 235);
const Color kLastCard = Color::FromRgba8(70, 50, 110, 235);
const Color kClaim = Color::FromRgba8(40, 160, 90, 240);

using engine::Paint::MakeSprite;

// A thick segment with round ends, in buffer pixels.
void Stroke(PixelBuffer& buf, Vec2 a, Vec2 b, float width, Color c) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float len = std::max(0.001f, std::hypot(d.x, d.y));
  const Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
  const Vec2 a1{a.x + n.x, a.y + n.y}, a2{a.x - n.x, a.y - n.y};
  const Vec2 b1{b.x + n.x, b.y + n.y}, b2{b.x - n.x, b.y - n.y};
  engine::Paint::FillTriangle(buf, a1, b1, b2, c);
  engine::Paint::FillTriangle(buf, a1, b2, a2, c);
  engine::Paint::FillCircle(buf, a, width / 2, c);
  engine::Paint::FillCircle(buf, b, width / 2, c);
}

// A padlock, shown on a day still ahead.
engine::Sprite Padlock() {
  static const engine::Sprite s = MakeSprite("padlock", 64, 76, 64, [](PixelBuffer& buf) {
    engine::Paint::StrokeEllipse(buf, {32, 30}, {15, 17}, 7, Color::FromRgba8(190, 200, 215));
    engine::Paint::FillRoundedRect(buf, {8, 32}, {48, 40}, 8, Color::FromRgba8(235, 180, 60));
    engine::Paint::StrokeRoundedRect(buf, {8, 32}, {48, 40}, 8, 2.5f,
                                     Color::FromRgba8(160, 105, 20));
    engine::Paint::FillCircle(buf, {32, 48}, 5.5f, Color::FromRgba8(80, 50, 10));
    engine::Paint::FillTriangle(buf, {28.5f, 49}, {35.5f, 49}, {32, 62},
                                Color::FromRgba8(80, 50, 10));
  });
  return s;
}

// A white tick on a green disc, shown on a claimed day.
engine::Sprite Tick() {
  static const engine::Sprite s = MakeSprite("tick", 64, 64, 64, [](PixelBuffer& buf) {
    engine::Paint::FillCircle(buf, {32, 32}, 30, Color::FromRgba8(45, 175, 95));
    engine::Paint::StrokeEllipse(buf, {32, 32}, {29, 29}, 3, Color::FromRgba8(230, 255, 235));
    const Color white{1, 1, 1, 1};
    Stroke(buf, {18, 33}, {28, 43}, 7, white);
    Stroke(buf, {28, 43}, {47, 22}, 7, white);
  });
  return s;
}

// A glowing frame around a day that can be claimed, at twice the slot's canvas size.
engine::Sprite Glow() {
  static const engine::Sprite s = MakeSprite("dayglow", 176, 360, 64, [](PixelBuffer& buf) {
    engine::Paint::StrokeRoundedRect(buf, {4, 4}, {168, 352}, 30, 8,
                                     Color::FromRgba8(255, 220, 90, 110), 6);
    engine::Paint::StrokeRoundedRect(buf, {6, 6}, {164, 348}, 28, 4,
                                     Color::FromRgba8(255, 235, 140), 1.5f);
  });
  return s;
}

// An interface picture that takes no pointer, so the claim button under it stays pressable.
engine::Image* Overlay(engine::Engine& e, GameObject* parent, const std::string& name, ui::Anchor a,
                       Vec2 position, Vec2 size, Color color, engine::Sprite sprite) {
  engine::Image* img = ui::MakeImage(e, parent, name, a, position, size, color, std::move(sprite));
  img->raycastTarget = false;
  return img;
}

// The largest size of `sprite`'s proportions that fits in `box`.
Vec2 Fit(const engine::Sprite& sprite, Vec2 box) {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) return box;
  const float scale = std::min(box.x / static_cast<float>(sprite->width),
                               box.y / static_cast<float>(sprite->height));
  return {static_cast<float>(sprite->width) * scale, static_cast<float>(sprite->height) * scale};
}

// Day `day` (1 to 7) under `days`, showing `reward`.
void BuildDay(engine::Engine& e, GameObject* days, int day, PassReward reward) {
  const bool last = day == static_cast<int>(DailyRewardManager::kDays);
  const float x = (static_cast<float>(day) - 4) * kSlotStep;
  engine::Image* card =
      ui::MakeImage(e, days, "Day" + std::to_string(day), ui::kCenter, {x, 0}, kSlotSize,
                    last ? kLastCard : kCard, art::RoundedRect(88, 180));
  GameObject* c = &card->gameObject();
  auto* slot = c->AddComponent<DailyReward>();
  slot->rewardIndex = day - 1;

  slot->dayTxt = ui::MakeText(e, c, "DayText", ui::kTop, {0, -16}, {88, 22}, "", 15, kCaption);
  DressReward(reward);
  if (!reward.icon)
    spdlog::warn("daily rewards: day {} names no picture ({} {})", day,
                 PassRewardTypeName(reward.rewardType), reward.index);
  slot->img = ui::MakeImage(e, c, "Icon", ui::kCenter, {0, 22}, Fit(reward.icon, {72, 52}),
                            {1, 1, 1, reward.icon ? 1.0f : 0.0f});
  slot->img->raycastTarget = false;
  slot->amountText =
      ui::MakeText(e, c, "Amount", ui::kCenter, {0, -22}, {88, 26}, "", 21, kDailyGold);
  // An item says what it is, or that the player has it already (claiming it then pays the
  // duplicate's coins instead).
  if (const char* prefix = reward.ItemKey()) {
    engine::Text* kind =
        ui::MakeText(e, c, "Kind", ui::kCenter, {0, -22}, {88, 22}, "", 14, kCaption);
    const std::string key = std::string(prefix) + std::to_string(reward.index);
    const std::string name = PassRewardKindWord(reward.rewardType);
    kind->gameObject().AddComponent<EnableAction>()->action = [kind, key, name] {
      kind->text = kind->engine().store().GetInt(key) > 0 ? "owned" : "new " + name;
    };
  }
  slot->reward = std::move(reward);

  // Locked: dimmed, with a padlock.
  engine::Image* lock = Overlay(e, c, "Locked", ui::kStretch, {}, {}, {0, 0.02f, 0.06f, 0.5f},
                                art::RoundedRect(88, 180));
  Overlay(e, &lock->gameObject(), "Padlock", ui::kCenter, {0, kFootY}, {26, 31}, {1, 1, 1, 1},
          Padlock());
  slot->lockObjects = {&lock->gameObject()};

  // Ready: a glowing frame and the claim button.
  engine::Image* glow = Overlay(e, c, "Glow", ui::kStretch, {}, {}, {1, 1, 1, 1}, Glow());
  auto* claim = ui::MakeButton(e, c, "ClaimBtn" + std::to_string(day), ui::kCenter, {0, kFootY},
                               {76, 32}, "Claim", kClaim);
  slot->claimBtn = claim;
  claim->defaultFocus = true;  // a gift waiting is what the panel is for
  slot->unlockObjects = {&glow->gameObject(), &claim->gameObject()};

  // Claimed: dimmed, with a tick.
  engine::Image* done = Overlay(e, c, "Claimed", ui::kStretch, {}, {}, {0.01f, 0.1f, 0.06f, 0.5f},
                                art::RoundedRect(88, 180));
  Overlay(e, &done->gameObject(), "Tick", ui::kCenter, {0, kFootY}, {30, 30}, {1, 1, 1, 1}, Tick());
  slot->claimedObjects = {&done->gameObject()};

  slot->UpdateUI();
}

}  // namespace

GameObject* BuildDailyPanel(engine::Engine& e, GameObject* over, MenuManager& /*menu*/) {
  GameObject* daily = ui::MakePanel(e, over, "DailyRewardPanel", "Daily rewards");
  GameObject* box = PanelBox(daily);
  box->GetComponent<engine::RectTransform>()->sizeDelta = kBoxSize;
  box->GetComponent<engine::Image>()->sprite =
      art::RoundedRect(static_cast<int>(kBoxSize.x), static_cast<int>(kBoxSize.y));
  auto* manager = daily->AddComponent<DailyRewardManager>();
  manager->statusText =
      ui::MakeText(e, box, "Status", ui::kTop, {0, -80}, {640, 26}, "", 18, kCaption);

  // The days are the only children of their row: a day's place there is its number.
  GameObject* days = &ui::MakeRect(e, box, "Days", ui::kCenter, {0, -4}, {664, 180})->gameObject();
  int day = 1;
  for (const PassReward& reward : DailyRewardTable()) BuildDay(e, days, day++, reward);

  CloseButton(e, box, [daily] { daily->SetActive(false); });
  // Switched on by the menu when the panel opens by itself (for that showing only): the keys
  // of play, a match just behind, must not work it.
  auto* guard = daily->AddComponent<engine::PlayPanelGuard>();
  guard->oneShowing = true;
  guard->SetEnabled(false);
  // The menu's Escape does not know this panel.
  daily->AddComponent<KeyAction>()->action = [daily] { daily->SetActive(false); };
  return daily;
}

}  // namespace deepfin
