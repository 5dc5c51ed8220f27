// The holiday pass panel: the level and the time left on top, the track bar with a marker per
// level, the free and the gold track a page of five levels at a time with arrows, and the
// progress towards the next level beside the close button. Laid out in a 760 x 420 box of the
// 800 x 450 canvas.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Paint.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/PassLevelsReachedBar.h"
#include "menu/PassMainScript.h"
#include "menu/PassRewardUI.h"
#include "scenes/Art.h"
#include "scenes/Catalogue.h"
#include "scenes/MenuParts.h"
#include "scenes/PassRewardTable.h"
#include "scenes/RewardIcons.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {

using engine::Color;
using engine::GameObject;
using engine::PixelBuffer;
using engine::Vec2;

namespace {

// BuildSlot, the page highlights and the marker clicks all divide by this number, and
// PassMainScript receives it too, so layout and paging agree while it is changed only here. Five
// is also what the row holds: a sixth slot would be centred at -196 + 5 * 110 = 354, past the
// row's edge at 320.
constexpr int kLevelsPerPage = 5;
constexpr float kBoxWidth = 760, kBoxHeight = 420;
constexpr float kTrackBarWidth = 600;
// With the first slot at -196, a page's slots are centred at -196, -86, 24, 134 and 244. At 100
// wide they run from -246, just clear of the tag that ends at -254, to 294, inside the row.
// BuildSlot paints its rounded shapes from the literals 100 and 104, so a new size has to be
// changed there as well.
constexpr float kSlotWidth = 100, kSlotHeight = 104, kSlotStep = 110;
constexpr float kFirstSlotX = -196;
// Each row is 112 high, so the free one covers -16 to 96 and the gold one -136 to -24, leaving 8
// units between them.
constexpr float kFreeRowY = 40, kGoldRowY = -80;
// Centred at 12 in the slot, this box covers -8 to 32, exactly the space between the amount text
// and the level text.
constexpr Vec2 kIconBox{72, 40};

const Color kCaption = Color::FromRgba8(170, 205, 235);
const Color kGold = Color::FromRgba8(255, 215, 90);
const Color kPassCream = Color::FromRgba8(255, 245, 200);
const Color kCard = Color::FromRgba8(10, 40, 75, 210);
const Color kClaimGreen = Color::FromRgba8(40, 170, 95, 245);
const Color kArrow = Color::FromRgba8(40, 120, 180, 240);

// The colours by which the two tracks differ: the row behind the slots, the slot's face, the tag
// at the left, the level caption and the amount. Both looks are filled by position, so a colour
// added or moved here must be added or moved in both of them.
struct TrackLook {
  const char* name;  // "Free" or "Gold": the prefix of the object names
  Color row, face, tag, label, value;
};
const TrackLook kFreeLook{"Free",
                          Color::FromRgba8(8, 40, 78, 210),
                          Color::FromRgba8(28, 92, 150),
                          Color::FromRgba8(30, 110, 190),
                          kCaption,
                          kGold};
const TrackLook kGoldLook{"Gold",
                          Color::FromRgba8(70, 48, 8, 215),
                          Color::FromRgba8(132, 92, 24),
                          Color::FromRgba8(200, 140, 30),
                          Color::FromRgba8(255, 228, 160),
                          kPassCream};

// ---- art ---------------------------------------------------------------------------------

using engine::Paint::MakeSprite;

// A thick stroke with round ends, in buffer pixels.
void Stroke(PixelBuffer& buf, Vec2 a, Vec2 b, float width, Color c) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  // The lower bound keeps the divisions below from dividing by zero when both ends are the same
  // point. The offset is then zero, the triangles collapse and only the round ends remain, a dot.
  const float len = std::max(1e-3f, std::hypot(d.x, d.y));
  // Half the width, at right angles to the stroke. From (18, 33) to (28, 43) at width 7, the
  // length is about 14.14 and the offset about (-2.47, 2.47); adding and subtracting it at both
  // ends gives the four corners that the two triangles fill.
  const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
  engine::Paint::FillTriangle(buf, {a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y},
                              {b.x - n.x, b.y - n.y}, c);
  engine::Paint::FillTriangle(buf, {a.x + n.x, a.y + n.y}, {b.x - n.x, b.y - n.y},
                              {a.x - n.x, a.y - n.y}, c);
  engine::Paint::FillCircle(buf, a, width * 0.5f, c);
  engine::Paint::FillCircle(buf, b, width * 0.5f, c);
}

// A padlock (48 x 56 pixels, shown at about 18 x 22 canvas units).
engine::Sprite Padlock() {
  static const engine::Sprite s = MakeSprite("pass_padlock", 48, 56, 64, [](PixelBuffer& buf) {
    using namespace engine::Paint;
    // The shackle is a whole rounded ring reaching down to y = 38. The body starts at y = 24 and
    // is painted after it, which hides the ring's lower part, so this order matters.
    StrokeRoundedRect(buf, {12, 4}, {24, 34}, 12, 6, Color::FromRgba8(200, 205, 215));
    FillRoundedRect(buf, {4, 24}, {40, 30}, 6, Color::FromRgba8(120, 90, 40));
    FillRoundedRect(buf, {7, 27}, {34, 24}, 4, Color::FromRgba8(235, 180, 60));
    FillCircle(buf, {24, 36}, 4.5f, Color::FromRgba8(70, 45, 15));
    FillTriangle(buf, {21, 37}, {27, 37}, {24, 46}, Color::FromRgba8(70, 45, 15));
  });
  return s;
}

// A white tick on a green disc, 32 canvas units.
engine::Sprite ClaimedTick() {
  static const engine::Sprite s = MakeSprite("pass_tick", 64, 64, 64, [](PixelBuffer& buf) {
    using namespace engine::Paint;
    FillCircle(buf, {32, 32}, 30, Color::FromRgba8(20, 110, 60));
    FillCircle(buf, {32, 32}, 26, Color::FromRgba8(50, 190, 100));
    // The two strokes share the point (28, 43), where their round ends overlap and make a smooth
    // corner.
    Stroke(buf, {18, 33}, {28, 43}, 7, {1, 1, 1, 1});
    Stroke(buf, {28, 43}, {47, 22}, 7, {1, 1, 1, 1});
  });
  return s;
}

// The warm rim around a claimable slot, a little larger than the slot.
engine::Sprite GlowRim() {
  // Twice the size at which BuildSlot shows it: the slot's 100 x 104 plus 12 each way is 112 x 116
  // units. A change to the slot's size or to that margin needs new numbers here, or the rim is
  // stretched.
  static const engine::Sprite s = MakeSprite("pass_glow", 224, 232, 64, [](PixelBuffer& buf) {
    using namespace engine::Paint;
    // The wide translucent band goes first, so that the narrow bright line lies on top of it.
    StrokeRoundedRect(buf, {8, 8}, {208, 216}, 26, 14, Color::FromRgba8(255, 200, 60, 90), 8);
    StrokeRoundedRect(buf, {9, 9}, {206, 214}, 26, 5, Color::FromRgba8(255, 230, 120));
  });
  return s;
}

// A level marker on the track bar: gold once reached, slate before.
engine::Sprite PaintMarker(bool reached) {
  return MakeSprite(
      reached ? "pass_marker_reached" : "pass_marker_ahead", 52, 52, 64,
      [reached](PixelBuffer& buf) {
        using namespace engine::Paint;
        FillCircle(buf, {26, 26}, 25,
                   reached ? Color::FromRgba8(150, 95, 15) : Color::FromRgba8(20, 35, 55));
        FillCircle(buf, {26, 26}, 21,
                   reached ? Color::FromRgba8(255, 200, 50) : Color::FromRgba8(70, 90, 115));
        FillEllipse(buf, {20, 17}, {8, 4}, Color{1, 1, 1, reached ? 0.45f : 0.15f});
      });
}

// Both sprites are painted at the first call, whichever is asked for, and reused afterwards. The
// track bar and the next-level read-out share them.
engine::Sprite Marker(bool reached) {
  static const engine::Sprite yes = PaintMarker(true);
  static const engine::Sprite no = PaintMarker(false);
  return reached ? yes : no;
}

// A clock face, 22 canvas units.
engine::Sprite ClockIcon() {
  static const engine::Sprite s = MakeSprite("pass_clock", 44, 44, 64, [](PixelBuffer& buf) {
    using namespace engine::Paint;
    FillCircle(buf, {22, 22}, 21, Color::FromRgba8(255, 215, 90));
    FillCircle(buf, {22, 22}, 16, Color::FromRgba8(20, 50, 90));
    Stroke(buf, {22, 22}, {22, 11}, 3.5f, {1, 1, 1, 1});
    Stroke(buf, {22, 22}, {30, 26}, 3.5f, {1, 1, 1, 1});
  });
  return s;
}

// ---- pieces ------------------------------------------------------------------------------

engine::Button* PassClickable(engine::Button* b, std::function<void()> action) {
  // Hands the same button back, so a caller can wrap the making of a button and go on using the
  // result in one expression.
  b->gameObject().AddComponent<ClickAction>()->action = std::move(action);
  return b;
}

engine::RectTransform* RectOf(GameObject* o) {
  return o->GetComponent<engine::RectTransform>();
}

// A horizontal meter: a dark rounded back, a fill and a slider that drives it.
engine::Slider* Meter(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 position,
                      Vec2 size, Color fill) {
  engine::Image* back =
      ui::MakeImage(e, parent, name, ui::kCenter, position, size, Color::FromRgba8(0, 0, 0, 120),
                    art::RoundedRect(static_cast<int>(size.x), static_cast<int>(size.y)));
  // Neither the back nor the fill takes the pointer, so a meter does not block what lies behind
  // it.
  back->raycastTarget = false;
  engine::Image* bar = ui::MakeImage(e, &back->gameObject(), "Fill", ui::kStretch, {}, {-4, -4},
                                     fill, art::Square());
  bar->filled = true;
  // Empty until the slider is given a value; SliderFill joins the two, so callers keep only the
  // returned slider and set the progress there.
  bar->fillAmount = 0;
  bar->raycastTarget = false;
  auto* slider = back->gameObject().AddComponent<engine::Slider>();
  auto* link = back->gameObject().AddComponent<SliderFill>();
  link->slider = slider;
  link->fill = bar;
  return slider;
}

// The size of `icon` fitted into `box`, keeping its proportions.
Vec2 Fit(const engine::Sprite& icon, Vec2 box) {
  // A missing or zero-sized icon has no proportions to keep, and dividing by its size would fail,
  // so it gets the whole box.
  if (!icon || icon->width <= 0 || icon->height <= 0) return box;
  // The tighter side decides. A 144 x 40 icon in a 72 x 40 box gets min(0.5, 1) = 0.5 and becomes
  // 72 x 20. Smaller icons are enlarged in the same way: 36 x 20 becomes 72 x 40.
  const float scale = std::min(box.x / icon->width, box.y / icon->height);
  return {icon->width * scale, icon->height * scale};
}

// One slot: the face, then (in drawing order) the glow, the level, the picture, the amount,
// the claimed mark, the lock and the claim button.
PassRewardUI* BuildSlot(engine::Engine& e, GameObject* track, const TrackLook& look, bool golden,
                        int level, PassReward reward) {
  const std::string id = std::string(look.name) + std::to_string(level);
  // `reward` is a copy, so dressing it leaves the shared table alone. It has to come before the
  // slot stores the reward and before the icon is measured for the picture.
  DressReward(reward);
  // Levels count from 1, and the place depends only on the position within the page: level 7 gives
  // 6 % 5 = 1 and stands at -86, just where level 2 does. Slots of different pages therefore
  // overlap and must not be shown together.
  engine::Image* face =
      ui::MakeImage(e, track, id + "Reward", ui::kCenter,
                    {kFirstSlotX + kSlotStep * static_cast<float>((level - 1) % kLevelsPerPage), 0},
                    {kSlotWidth, kSlotHeight}, look.face, art::RoundedRect(100, 104));
  GameObject* slot = &face->gameObject();
  auto* rewardSlot = slot->AddComponent<PassRewardUI>();
  rewardSlot->isGoldenRewardPass = golden;
  rewardSlot->passReward = reward;

  engine::Image* glow =
      ui::MakeImage(e, slot, "Glow", ui::kStretch, {}, {12, 12}, {1, 1, 1, 1}, GlowRim());
  glow->raycastTarget = false;
  rewardSlot->glowObj = &glow->gameObject();
  ui::MakeText(e, slot, "Level", ui::kCenter, {0, 40}, {96, 16}, "Level " + std::to_string(level),
               12, look.label);
  // Only the picture's size is settled here. The image and the empty amount text below are handed
  // to the slot's script, which also holds the reward.
  engine::Image* picture = ui::MakeImage(e, slot, "Icon", ui::kCenter, {0, 12},
                                         Fit(reward.icon, kIconBox), {1, 1, 1, 1});
  picture->raycastTarget = false;
  rewardSlot->rewardImage = picture;
  rewardSlot->valueText =
      ui::MakeText(e, slot, "Value", ui::kCenter, {0, -18}, {96, 20}, "", 17, look.value);

  engine::Image* claimed = ui::MakeImage(e, slot, "Claimed", ui::kStretch, {}, {}, {0, 0, 0, 0.45f},
                                         art::RoundedRect(100, 104));
  claimed->raycastTarget = false;
  ui::MakeImage(e, &claimed->gameObject(), "Tick", ui::kCenter, {0, 10}, {36, 36}, {1, 1, 1, 1},
                ClaimedTick())
      ->raycastTarget = false;
  rewardSlot->claimedObj = &claimed->gameObject();

  // Made after the claimed veil and before the claim button, so it covers the picture and the
  // texts while the button is still drawn above it.
  engine::Image* lock = ui::MakeImage(e, slot, "Lock", ui::kStretch, {}, {},
                                      {0, 0.02f, 0.06f, 0.5f}, art::RoundedRect(100, 104));
  lock->raycastTarget = false;
  // Where the claim button will be.
  ui::MakeImage(e, &lock->gameObject(), "Padlock", ui::kCenter, {0, -39}, {18, 22}, {1, 1, 1, 1},
                Padlock())
      ->raycastTarget = false;
  rewardSlot->lockObject = &lock->gameObject();

  engine::Button* claim =
      ui::MakeButton(e, slot, id + "Claim", ui::kCenter, {0, -38}, {84, 24}, "Claim", kClaimGreen);
  claim->defaultFocus = true;  // a reward waiting takes the first focus
  rewardSlot->claimBtn = claim;
  return rewardSlot;
}

// One track: the row behind it, its tag on the left, and its slots alone in a container so
// each slot's place among its siblings is its level.
std::vector<engine::Ref<PassRewardUI>> BuildTrack(engine::Engine& e, GameObject* box,
                                                  const TrackLook& look, bool golden, float y,
                                                  const std::vector<PassReward>& rewards) {
  ui::MakeImage(e, box, std::string(look.name) + "Row", ui::kCenter, {0, y}, {640, 112}, look.row,
                art::RoundedRect(640, 112));
  engine::Image* tag = ui::MakeImage(e, box, std::string(look.name) + "Tag", ui::kCenter, {-284, y},
                                     {60, 100}, look.tag, art::RoundedRect(60, 100));
  GameObject* t = &tag->gameObject();
  if (golden) {
    // The crown takes the upper half of the tag and moves the word down to -16; the free tag has
    // no picture, so its word stays in the middle.
    const engine::Sprite crown = CrownIcon(0);
    ui::MakeImage(e, t, "Crown", ui::kCenter, {0, 16}, Fit(crown, {36, 30}), {1, 1, 1, 1}, crown)
        ->raycastTarget = false;
    ui::MakeText(e, t, "Label", ui::kCenter, {0, -16}, {56, 20}, "GOLD", 15, kPassCream);
  } else {
    ui::MakeText(e, t, "Label", ui::kCenter, {0, 0}, {56, 20}, "FREE", 15, kPassCream);
  }

  // The row and the tag are children of the box, not of this container; anything else added here
  // would shift the slots' places among their siblings. It has the row's centre and size, so slot
  // positions are measured from the row's middle.
  GameObject* slots =
      &ui::MakeRect(e, box, std::string(look.name) + "Rewards", ui::kCenter, {0, y}, {640, 112})
           ->gameObject();
  std::vector<engine::Ref<PassRewardUI>> out;
  // Table order is level order: entry 0 becomes level 1, and the returned list keeps the same
  // order.
  for (std::size_t i = 0; i < rewards.size(); ++i)
    out.emplace_back(BuildSlot(e, slots, look, golden, static_cast<int>(i) + 1, rewards[i]));
  return out;
}

// The bar along the whole track with a marker per level (a marker shows its level's page), and
// behind the markers a highlight for each page.
void BuildTrackBar(engine::Engine& e, GameObject* box, PassMainScript* pass, int levels) {
  constexpr float y = 128;
  auto markerX = [levels](int i) {
    // Spreads the markers evenly from -300 to 300; with 11 levels they are 60 apart. The max
    // avoids dividing zero by zero when there is a single level, which then stands at the left
    // end.
    return -kTrackBarWidth / 2 +
           kTrackBarWidth * static_cast<float>(i) / static_cast<float>(std::max(1, levels - 1));
  };
  for (int first = 0; first < levels; first += kLevelsPerPage) {
    // The last page may be short: with 12 levels the pages cover indices 0 to 4, 5 to 9, and 10 to
    // 11.
    const int last = std::min(levels, first + kLevelsPerPage) - 1;
    // Reaches 18 units past the centres of the outer markers, which are 13 in radius, so 5 units
    // show around them. With 11 levels the first page runs from -318 to -42.
    const float left = markerX(first) - 18, right = markerX(last) + 18;
    engine::Image* mark = ui::MakeImage(
        e, box, "PassPage" + std::to_string(first / kLevelsPerPage + 1), ui::kCenter,
        {(left + right) / 2, y}, {right - left, 36}, Color::FromRgba8(255, 255, 255, 45),
        art::RoundedRect(static_cast<int>(right - left), 36));
    mark->raycastTarget = false;
    pass->pageMarks.emplace_back(&mark->gameObject());
  }
  // Built after the highlights and before the markers, because later siblings are drawn on top.
  pass->rewardsGainedBar = Meter(e, box, "RewardsGainedBar", {0, y}, {kTrackBarWidth + 8, 12},
                                 Color::FromRgba8(255, 200, 50));
  // The script gets both looks along with the list of marker images, so it can change a marker
  // when its level is reached; every marker starts as not reached.
  pass->rewardReachedSprite = Marker(true);
  pass->rewardNotReachedSprite = Marker(false);
  for (int i = 0; i < levels; ++i) {
    engine::Image* marker = ui::MakeImage(e, box, "PassMarker" + std::to_string(i + 1), ui::kCenter,
                                          {markerX(i), y}, {26, 26}, {1, 1, 1, 1}, Marker(false));
    ui::MakeText(e, &marker->gameObject(), "Number", ui::kStretch, {0, 1}, {},
                 std::to_string(i + 1), 12, Color::FromRgba8(30, 25, 10));
    // The page index counts from 0, so marker 6 (i = 5) opens page 1, the second one. `i` is
    // captured by value because the click comes long after the loop has ended.
    PassClickable(marker->gameObject().AddComponent<engine::Button>(),
                  [pass, i] { pass->ShowPage(i / kLevelsPerPage); });
    pass->rewardsCountImages.emplace_back(marker);
  }
}

// Top left: the pass level in a badge and the experience against the next level's threshold.
void BuildLevelCard(engine::Engine& e, GameObject* box, PassMainScript* pass) {
  engine::Image* card = ui::MakeImage(e, box, "PassLevelCard", ui::kCenter, {-270, 178}, {210, 44},
                                      kCard, art::RoundedRect(210, 44));
  GameObject* c = &card->gameObject();
  ui::MakeImage(e, c, "Badge", ui::kCenter, {-80, 0}, {40, 40}, Color::FromRgba8(255, 196, 60),
                art::Disc());
  pass->levelTxt = ui::MakeText(e, c, "PassLevel", ui::kCenter, {-80, 3}, {40, 24}, "1", 18,
                                Color::FromRgba8(60, 30, 0));
  ui::MakeText(e, c, "LevelCaption", ui::kCenter, {-80, -12}, {40, 12}, "LEVEL", 8,
               Color::FromRgba8(90, 50, 0));
  engine::Text* caption =
      ui::MakeText(e, c, "XpCaption", ui::kCenter, {20, 11}, {140, 14}, "PASS XP", 10, kCaption);
  caption->alignment = engine::Text::Align::Left;
  pass->levelBar = Meter(e, c, "PassXpBar", {20, -7}, {140, 18}, Color::FromRgba8(90, 220, 120));
  // A child of the meter itself and made after its fill, so the numbers are drawn over the bar.
  pass->xpTxt =
      ui::MakeText(e, &pass->levelBar->gameObject(), "XpText", ui::kStretch, {}, {}, "", 12);
}

// Top right: the time left in the pass window.
void BuildCountdown(engine::Engine& e, GameObject* box, PassMainScript* pass) {
  engine::Image* card = ui::MakeImage(e, box, "PassCountdown", ui::kCenter, {270, 178}, {210, 44},
                                      kCard, art::RoundedRect(210, 44));
  GameObject* c = &card->gameObject();
  ui::MakeImage(e, c, "Clock", ui::kCenter, {-80, 0}, {24, 24}, {1, 1, 1, 1}, ClockIcon());
  engine::Text* caption =
      ui::MakeText(e, c, "Caption", ui::kCenter, {15, 11}, {150, 14}, "ENDS IN", 10, kCaption);
  caption->alignment = engine::Text::Align::Left;
  pass->springPassTimeLeft = ui::MakeText(e, c, "SpringPassTimeLeft", ui::kCenter, {15, -7},
                                          {150, 22}, "", 17, kPassCream);
  pass->springPassTimeLeft->alignment = engine::Text::Align::Left;
}

// Bottom left: the progress inside the current level, between its number and the next.
void BuildNextLevel(engine::Engine& e, GameObject* box, PassMainScript* pass) {
  GameObject* group =
      &ui::MakeRect(e, box, "PassLevelsReached", ui::kCenter, {-250, -176}, {200, 40})
           ->gameObject();
  auto* readOut = group->AddComponent<PassLevelsReachedBar>();
  // The read-out is given the pass script itself rather than any values, so the number texts start
  // empty and the bar at zero.
  readOut->passScript = pass;
  ui::MakeText(e, group, "Caption", ui::kCenter, {0, 13}, {120, 14}, "NEXT LEVEL", 10, kCaption);
  // At 112 wide the bar ends at -56 and 56, and the discs at -74 and 74 begin 14 units nearer the
  // middle than their centres, which leaves 4 units between bar and disc.
  readOut->slider = Meter(e, group, "Progress", {0, -5}, {112, 12}, Color::FromRgba8(255, 200, 50));
  auto disc = [&](const char* name, float x) {
    // The sign of x also picks the look: the left disc, for the current level, is shown as reached
    // and the right one, for the next level, as still ahead.
    ui::MakeImage(e, group, name, ui::kCenter, {x, -5}, {28, 28}, {1, 1, 1, 1}, Marker(x < 0));
    return ui::MakeText(e, group, std::string(name) + "Text", ui::kCenter, {x, -4}, {28, 20}, "",
                        12, Color::FromRgba8(30, 25, 10));
  };
  readOut->levelTxt = disc("Level", -74);
  readOut->nextLevelTxt = disc("NextLevel", 74);
}

}  // namespace

// Takes a standard panel, enlarges its box and adds one PassMainScript, which the builders above
// then fill with the texts, bars, markers and slots it works on. The script must exist before any
// of them runs, since they write into it or keep its pointer for their clicks.
engine::GameObject* BuildPassPanel(engine::Engine& e, engine::GameObject* over, MenuManager& menu) {
  GameObject* panel = ui::MakePanel(e, over, "PassPanel", "Holiday pass");
  GameObject* box = PanelBox(panel);
  RectOf(box)->sizeDelta = {kBoxWidth, kBoxHeight};
  // The background is painted again at the new size so that its corners keep their shape. The
  // literals repeat kBoxWidth and kBoxHeight and must change with them.
  box->GetComponent<engine::Image>()->sprite = art::RoundedRect(760, 420);
  if (GameObject* title = box->FindChild("Title")) {
    RectOf(title)->anchoredPosition = {0, -32};
    RectOf(title)->sizeDelta = {260, 40};
    title->GetComponent<engine::Text>()->fontSize = 28;
  }

  auto* pass = panel->AddComponent<PassMainScript>();
  pass->levelsPerPage = kLevelsPerPage;
  BuildLevelCard(e, box, pass);
  BuildCountdown(e, box, pass);
  const std::vector<PassReward>& free = FreePassRewards();
  const std::vector<PassReward>& gold = GoldPassRewards();
  // The number of markers and page highlights comes from the free track alone; the gold table adds
  // none, so the two tables need the same length for the bar to describe both.
  BuildTrackBar(e, box, pass, static_cast<int>(free.size()));
  pass->freeRewards = BuildTrack(e, box, kFreeLook, false, kFreeRowY, free);
  pass->goldRewards = BuildTrack(e, box, kGoldLook, true, kGoldRowY, gold);

  // Halfway between the two rows, (40 - 80) / 2 = -20, since one pair of arrows turns the page of
  // both tracks.
  constexpr float arrowY = (kFreeRowY + kGoldRowY) / 2;
  // At 40 wide the arrows cover 332 to 372 on either side, between the row's edge at 320 and the
  // box's edge at 380. The script keeps the objects, not the buttons.
  pass->prevPageBtn = &PassClickable(ui::MakeButton(e, box, "PassPrevPage", ui::kCenter,
                                                    {-352, arrowY}, {40, 80}, "\u25C0", kArrow),
                                     [pass] { pass->PrevPageBtn(); })
                           ->gameObject();
  pass->nextPageBtn = &PassClickable(ui::MakeButton(e, box, "PassNextPage", ui::kCenter,
                                                    {352, arrowY}, {40, 80}, "\u25B6", kArrow),
                                     [pass] { pass->NextPageBtn(); })
                           ->gameObject();
  pass->pageTxt =
      ui::MakeText(e, box, "PassPageText", ui::kCenter, {270, -176}, {200, 24}, "", 16, kCaption);
  BuildNextLevel(e, box, pass);

  // The callback copies this pointer, so it does not depend on the reference parameter, which is
  // gone once the panel is built.
  MenuManager* m = &menu;
  CloseButton(e, box, [m] { m->Back(); });
  // The arrow keys turn the pages; Escape is the menu's (its Back knows this panel).
  auto* left = panel->AddComponent<KeyAction>();
  // The key has to be set: the menu scene's Escape handler uses the same component and leaves it
  // at its default.
  left->key = engine::Key::Left;
  // Calls the same method as the on-screen arrow, so any limit at the first or last page belongs
  // in PassMainScript and then holds for both.
  left->action = [pass] { pass->PrevPageBtn(); };
  auto* right = panel->AddComponent<KeyAction>();
  right->key = engine::Key::Right;
  right->action = [pass] { pass->NextPageBtn(); };
  return panel;
}

}  // namespace deepfin
