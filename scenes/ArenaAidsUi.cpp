// The arena's aids in the match HUD: the leaderboard under the pause button, the minimap in the
// top left corner, the arrows towards danger out of view, and the how-to-play hint of the first
// IO and Sword match. They sit at the back of the HUD, so its controls, clock and offers draw
// over them, and they take no pointer.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineStatic.h"
#include "engine/input/Input.h"
#include "engine/render/Paint.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/ArenaAids.h"
#include "match/ArenaRoster.h"
#include "match/DangerArrows.h"
#include "match/HudKeepOut.h"
#include "match/Leaderboard.h"
#include "match/Minimap.h"
#include "match/UiManager.h"
#include "presentation/TurnOff.h"
#include "presentation/trueenabler.h"
#include "profile/Constants.h"
#include "scenes/Art.h"
#include "scenes/MatchParts.h"
#include "scenes/SceneBehaviours.h"
#include "scenes/UiBuilder.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color kPanel = Color::FromRgba8(4, 22, 48, 215);
const Color kAidsGold = Color::FromRgba8(255, 210, 80);
const Color kDanger = Color::FromRgba8(255, 80, 70);

constexpr int kArrowTurns = 16;  // pictures of the danger arrow, one every 22.5 degrees

// The danger arrow turned `turn` of a full circle counter-clockwise from the right: a red
// head with a white rim, painted straight into its turn so the interface needs no rotation.
engine::Sprite ArrowSprite(int turn) {
  static const engine::EngineStatic<std::vector<engine::Sprite>> arrows;
  std::vector<engine::Sprite>& made = arrows.Get();
  if (made.empty()) {
    for (int i = 0; i < kArrowTurns; ++i) {
      const float angle = 2 * engine::kPi * static_cast<float>(i) / kArrowTurns;
      auto paint = [angle](engine::PixelBuffer& img) {
        // Buffer rows run downwards: a turn counter-clockwise on screen is clockwise here.
        auto at = [angle](float x, float y) {
          const float c = std::cos(angle), sn = std::sin(angle);
          return Vec2{32 + x * c + y * sn, 32 - x * sn + y * c};
        };
        // A dart: the point, two barbs and a notch between them at the back.
        auto dart = [&](float grow, Color c) {
          const Vec2 tip = at(27 + grow, 0), top = at(-12 - grow, -15 - grow),
                     bottom = at(-12 - grow, 15 + grow), notch = at(-2 - grow * 0.4f, 0);
          engine::Paint::FillTriangle(img, tip, top, notch, c, 1.2f);
          engine::Paint::FillTriangle(img, tip, notch, bottom, c, 1.2f);
        };
        dart(5, {1, 1, 1, 0.95f});
        dart(0, kDanger);
      };
      made.push_back(engine::Paint::MakeSprite("danger_arrow_" + std::to_string(i), 64, 64, 64,
                                               std::move(paint)));
    }
  }
  return made[static_cast<std::size_t>(((turn % kArrowTurns) + kArrowTurns) % kArrowTurns)];
}

GameObject* FindUnder(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (auto& c : root->children())
    if (GameObject* found = FindUnder(c.get(), name)) return found;
  return nullptr;
}

engine::Image* Quiet(engine::Image* img) {
  img->raycastTarget = false;
  return img;
}

void BuildLeaderboard(engine::Engine& e, GameObject* holder) {
  constexpr float kWidth = 176, kRow = 17;
  const float height = 16 + kRow * (Leaderboard::kTop + 1) + 8;
  engine::Image* back = Quiet(ui::MakeImage(e, holder, "Leaderboard", ui::kTopRight,
                                            {-14 - kWidth / 2, -64 - height / 2}, {kWidth, height},
                                            kPanel, art::RoundedRect(176, 134)));
  GameObject* panel = &back->gameObject();
  panel->AddComponent<HudKeepOut>();
  auto* board = panel->AddComponent<Leaderboard>();
  board->playerColor = kAidsGold;
  const float top = height / 2;
  ui::MakeText(e, panel, "Title", ui::kCenter, {0, top - 10}, {kWidth, 14}, "LEADERBOARD", 11,
               Color::FromRgba8(150, 195, 235));
  for (int i = 0; i <= Leaderboard::kTop; ++i) {
    // The player's own row stands a little apart from the top five.
    const float y =
        top - 16 - kRow * (static_cast<float>(i) + 0.5f) - (i == Leaderboard::kTop ? 4 : 0);
    GameObject* row =
        &ui::MakeRect(e, panel, "Row" + std::to_string(i + 1), ui::kCenter, {0, y}, {kWidth, kRow})
             ->gameObject();
    Leaderboard::Row r;
    r.root = row;
    r.highlight =
        Quiet(ui::MakeImage(e, row, "Highlight", ui::kStretch, {}, {-8, 0},
                            Color::FromRgba8(255, 210, 80, 50), art::RoundedRect(168, 17)));
    r.highlight->SetEnabled(false);
    r.place = ui::MakeText(e, row, "Place", ui::kCenter, {-70, 0}, {24, kRow}, "", 13);
    r.place->alignment = engine::Text::Align::Right;
    r.name = ui::MakeText(e, row, "Name", ui::kCenter, {-4, 0}, {100, kRow}, "", 13);
    r.name->alignment = engine::Text::Align::Left;
    r.level = ui::MakeText(e, row, "Level", ui::kCenter, {58, 0}, {52, kRow}, "", 13);
    r.level->alignment = engine::Text::Align::Right;
    row->SetActive(false);
    board->rows.push_back(r);
  }
}

GameObject* BuildMinimap(engine::Engine& e, GameObject* holder) {
  constexpr Vec2 kArea{144, 81};
  engine::Image* back = Quiet(ui::MakeImage(e, holder, "Minimap", ui::kTopLeft,
                                            {14 + (kArea.x + 8) / 2, -14 - (kArea.y + 8) / 2},
                                            kArea + Vec2{8, 8}, kPanel, art::RoundedRect(152, 89)));
  GameObject* panel = &back->gameObject();
  panel->AddComponent<HudKeepOut>();
  auto* map = panel->AddComponent<Minimap>();
  engine::Image* area = Quiet(ui::MakeImage(e, panel, "Arena", ui::kCenter, {}, kArea,
                                            Color::FromRgba8(30, 110, 170, 110), art::Square()));
  GameObject* a = &area->gameObject();
  map->area = a->GetComponent<engine::RectTransform>();
  const ui::Anchor corner = ui::kBottomLeft;
  map->view =
      Quiet(ui::MakeImage(e, a, "View", corner, {}, {20, 12}, {1, 1, 1, 0.16f}, art::Square()))
          ->gameObject()
          .GetComponent<engine::RectTransform>();
  constexpr int kDots = 64;
  for (int i = 0; i < kDots; ++i) {
    engine::Image* dot =
        Quiet(ui::MakeImage(e, a, "Danger", corner, {}, {5, 5}, kDanger, art::Disc()));
    dot->SetEnabled(false);
    map->dots.push_back(dot);
  }
  // The player on top of the dots: gold on a dark rim.
  engine::Image* rim = Quiet(ui::MakeImage(e, a, "PlayerRim", corner, {}, {9, 9},
                                           Color::FromRgba8(20, 20, 30), art::Disc()));
  Quiet(ui::MakeImage(e, &rim->gameObject(), "Player", ui::kCenter, {}, {6, 6}, kAidsGold,
                      art::Disc()));
  map->playerDot = rim->gameObject().GetComponent<engine::RectTransform>();
  return panel;
}

GameObject* BuildDangerArrows(engine::Engine& e, GameObject* holder) {
  GameObject* layer = &ui::MakeRect(e, holder, "DangerArrows", ui::kStretch, {}, {})->gameObject();
  auto* arrows = layer->AddComponent<DangerArrows>();
  for (int i = 0; i < kArrowTurns; ++i) arrows->pointing.push_back(ArrowSprite(i));
  for (int i = 0; i < 3; ++i) {
    engine::Image* a = Quiet(ui::MakeImage(e, layer, "Arrow", ui::kBottomLeft, {}, {30, 30},
                                           {1, 1, 1, 1}, ArrowSprite(0)));
    a->SetEnabled(false);
    arrows->arrows.push_back(a);
  }
  return layer;
}

// One line on how to play, low in the middle, shown once per kind of arena for a few seconds.
GameObject* BuildHowToPlay(engine::Engine& e, GameObject* holder, Modes mode) {
  const bool sword = IsSwordMode(mode);
  const bool phone = e.input().phoneControls();
  std::string text = sword ? "Stab with your sword, dodge theirs." : "Eat green, flee red.";
  // On a phone the band stands between the stick and the boost button, in two lines.
  text += phone ? "\nTap BOOST to boost." : " Space to boost.";
  const Vec2 size = phone ? Vec2{330, 56} : Vec2{600, 40};
  engine::Image* band =
      Quiet(ui::MakeImage(e, holder, "HowToPlay", {{0.5f, 0}, {0.5f, 0}}, {0, 96}, size,
                          Color::FromRgba8(0, 12, 30, 190),
                          art::RoundedRect(static_cast<int>(size.x), static_cast<int>(size.y))));
  ui::MakeText(e, &band->gameObject(), "Text", ui::kStretch, {}, {-16, 0}, text, phone ? 18 : 20,
               Color::FromRgba8(240, 248, 255))
      ->bestFit = true;
  GameObject* hint = &band->gameObject();
  const std::string key = sword ? Constants::howToPlaySwordPref : Constants::howToPlayIOPref;
  hint->AddComponent<trueenabler>()->name = key;
  hint->AddComponent<TurnOff>()->time = 8;
  hint->AddComponent<EnableAction>()->action = [hint, key] {
    hint->engine().store().SetInt(key, 1);
  };
  hint->SetActive(false);
  return hint;
}

}  // namespace

void BuildArenaAids(engine::Engine& e, UiManager* uim, Modes mode) {
  GameObject* hud = uim ? uim->hudPanel.get() : nullptr;
  if (!hud || !IsArenaMode(mode)) return;
  // The HUD's own pieces the labels and arrows keep clear of.
  for (const char* name : {"Timer", "EndlessTimer", "BoostMeter"})
    if (GameObject* o = FindUnder(hud, name)) o->AddComponent<HudKeepOut>();

  GameObject* holder = &ui::MakeRect(e, hud, "ArenaAids", ui::kStretch, {}, {})->gameObject();
  holder->transform().SetSiblingIndex(0);
  auto* roster = holder->AddComponent<ArenaRoster>();
  roster->playerName = e.store().GetString(Constants::namePref);
  auto* aids = holder->AddComponent<ArenaAids>();
  aids->dangerArrows = BuildDangerArrows(e, holder);
  BuildLeaderboard(e, holder);
  aids->minimap = BuildMinimap(e, holder);
  aids->howToPlay = BuildHowToPlay(e, holder, mode);
}

}  // namespace deepfin
