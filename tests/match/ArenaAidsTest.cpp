// The arena's aids: the ranking behind the leaderboard and the run report, the minimap's dots,
// the arrows towards danger out of view, the short level labels, and the enemy labels that
// fade under the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "match/ArenaRoster.h"
#include "match/DangerArrows.h"
#include "match/EnemyLabel.h"
#include "match/HudKeepOut.h"
#include "match/Leaderboard.h"
#include "match/Minimap.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "scenes/Game.h"
#include "scenes/MatchParts.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

using engine::GameObject;
using engine::Vec3;

struct Placed {
  Vec3 at;
  float level;
  bool hidden = false;  // out of play: inactive
  bool dead = false;    // out of play: died, respawn pending
};

class Aids : public testing::EngineFixture {
 protected:
  // An IO match with the player at the origin at `playerLevel`, the enemies of `enemies`, and
  // the aids built into its HUD; frames have run, so every fish holds its level.
  void Begin(float playerLevel, const std::vector<Placed>& enemies) {
    MenuManager::modeSelected = Modes::IO;
    testing::InstallCatalogue(*e);
    m = testing::MakeMatch(*e);
    m.generator->xCoords = {-80, 80};
    m.generator->yCoords = {-45, 45};
    {
      engine::Engine::ConstructionScope scope(*e);
      m.ui->gameObject().AddComponent<engine::Canvas>();
      auto* hud = m.ui->hudPanel->AddComponent<engine::RectTransform>();
      hud->anchorMin = {0, 0};
      hud->anchorMax = {1, 1};
      hud->sizeDelta = {};
    }
    player = testing::BarePlayer(*e);
    for (const Placed& p : enemies) fish.push_back(testing::BareEnemy(*e, p.at));
    BuildArenaAids(*e, m.ui, Modes::IO);
    Seconds(0.3f);
    player.stats->SetLevel(playerLevel);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      fish[i].stats->SetLevel(enemies[i].level);
      if (enemies[i].hidden) fish[i].root->SetActive(false);
    }
    for (std::size_t i = 0; i < enemies.size(); ++i)
      if (enemies[i].dead) fish[i].stats->Death();
    ArenaRoster::instance->Refresh();
    Frames(1);
  }
  ArenaRoster& roster() { return *ArenaRoster::instance; }
  // The levels of the ranking, biggest first, the player's as "P<level>".
  std::vector<std::string> Ranking() {
    std::vector<std::string> out;
    for (const auto& s : roster().ranking())
      out.push_back((s.player ? "P" : "") + std::to_string(static_cast<int>(s.level)));
    return out;
  }
  Leaderboard& board() { return *e->FindObjectOfType<Leaderboard>(); }

  testing::Match m;
  testing::Fish player;
  std::vector<testing::Fish> fish;
};

TEST_F(Aids, TheBoardRanksByLevelAndAlwaysShowsThePlayersPlace) {
  struct Case {
    const char* name;
    float player;
    std::vector<Placed> enemies;
    std::vector<std::string> ranking;
    int rank;
  } cases[] = {
      {"the player leads",
       50,
       {{{30, 0, 0}, 10}, {{-30, 0, 0}, 20}, {{0, 30, 0}, 30}},
       {"P50", "30", "20", "10"},
       1},
      {"a tie goes to the player, as the eating rule does",
       30,
       {{{30, 0, 0}, 30}, {{-30, 0, 0}, 40}, {{0, 30, 0}, 10}},
       {"40", "P30", "30", "10"},
       2},
      {"far down the board",
       5,
       {{{10, 0, 0}, 10},
        {{20, 0, 0}, 20},
        {{30, 0, 0}, 30},
        {{40, 0, 0}, 40},
        {{50, 0, 0}, 50},
        {{60, 0, 0}, 60},
        {{70, 0, 0}, 70}},
       {"70", "60", "50", "40", "30", "20", "10", "P5"},
       8},
      {"fish out of play are not ranked",
       25,
       {{{30, 0, 0}, 30, true}, {{-30, 0, 0}, 40, false, true}, {{0, 30, 0}, 20}},
       {"P25", "20"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fish.clear();
    Begin(c.player, c.enemies);
    EXPECT_EQ(Ranking(), c.ranking);
    EXPECT_EQ(roster().playerRank(), c.rank);

    // The board: the top five, then the player's own row only when it is not among them.
    const auto& rows = board().rows;
    ASSERT_EQ(rows.size(), 6u);
    const std::size_t top = std::min<std::size_t>(5, c.ranking.size());
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(rows[i].root->activeSelf(), i < top) << "row " << i + 1;
      if (i >= top) continue;
      EXPECT_EQ(rows[i].place->text, std::to_string(i + 1));
      const std::string level = c.ranking[i][0] == 'P' ? c.ranking[i].substr(1) : c.ranking[i];
      EXPECT_EQ(rows[i].level->text, level);
      EXPECT_EQ(rows[i].name->text == "You", c.ranking[i][0] == 'P');
      EXPECT_FALSE(rows[i].name->text.empty());
    }
    EXPECT_EQ(rows[5].root->activeSelf(), c.rank > 5);
    if (c.rank > 5) {
      EXPECT_EQ(rows[5].place->text, std::to_string(c.rank));
      EXPECT_EQ(rows[5].name->text, "You");
    }

    // The run report carries the same: the player's place and the five biggest, named.
    const nlohmann::json report = RunReport(*e, 0);
    EXPECT_EQ(report["rank"], c.rank);
    ASSERT_EQ(report["leaderboard"].size(), top);
    for (std::size_t i = 0; i < top; ++i) {
      EXPECT_FALSE(report["leaderboard"][i]["name"].get<std::string>().empty());
      EXPECT_EQ(static_cast<int>(report["leaderboard"][i]["level"].get<double>()),
                std::stoi(c.ranking[i][0] == 'P' ? c.ranking[i].substr(1) : c.ranking[i]));
    }
  }
}

TEST_F(Aids, EnemiesKeepTheirNamesAndEveryNameDiffers) {
  std::vector<Placed> crowd;
  for (int i = 0; i < 12; ++i) crowd.push_back({{static_cast<float>(10 * i), 40, 0}, 10.0f + i});
  Begin(1, crowd);
  std::vector<std::string> before;
  for (const auto& s : roster().ranking()) before.push_back(roster().NameOf(s));
  std::vector<std::string> unique = before;
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "two fish share a name";
  // One dies and comes back: it is the same fish, with the same name.
  fish[3].stats->Death();
  Seconds(0.5f);
  ASSERT_TRUE(fish[3].alive());
  fish[3].stats->SetLevel(10.0f + 3);
  for (std::size_t i = 0; i < fish.size(); ++i) fish[i].stats->SetLevel(10.0f + i);
  roster().Refresh();
  std::vector<std::string> after;
  for (const auto& s : roster().ranking()) after.push_back(roster().NameOf(s));
  EXPECT_EQ(after, before);
}

// Every look finds the enemies as the objects are now: one that an object already looked at
// becomes, and a new one on an object whose stats went, which is a new fish.
TEST_F(Aids, TheRosterFollowsEnemiesThatComeAndGoOnObjectsItHasSeen) {
  Begin(1, {{{10, 0, 0}, 5}});
  GameObject* rock = testing::MakePickup(*e, "Food", {20, 0, 0});
  roster().Refresh();
  const std::size_t before = roster().fish().size();
  auto onRoster = [this](const Stats* s) {
    return std::any_of(roster().fish().begin(), roster().fish().end(),
                       [s](const ArenaRoster::Fish& f) { return f.stats.get() == s; });
  };
  EnemyStat* first = rock->AddComponent<EnemyStat>();
  roster().Refresh();
  EXPECT_TRUE(onRoster(first));
  EXPECT_EQ(roster().fish().size(), before + 1);
  e->Destroy(first);
  Frames(1);
  roster().Refresh();
  EXPECT_EQ(roster().fish().size(), before);
  EnemyStat* second = rock->AddComponent<EnemyStat>();
  roster().Refresh();
  EXPECT_TRUE(onRoster(second));
  EXPECT_EQ(roster().fish().size(), before + 1);
  roster().Refresh();
  EXPECT_EQ(roster().fish().size(), before + 1) << "a second look adds nothing";
}

TEST_F(Aids, TheMinimapShowsTheBoundsThePlayerAndOnlyTheBiggerFish) {
  // Arena -80..80 x -45..45 on a 144 x 81 map.
  Begin(20, {{{40, 0, 0}, 30},
             {{-40, 20, 0}, 10},
             {{0, -30, 0}, 20},  // as big as the player, who wins ties: no danger
             {{70, 40, 0}, 99},
             {{-70, -40, 0}, 99, false, true}});
  Minimap* map = e->FindObjectOfType<Minimap>();
  ASSERT_NE(map, nullptr);
  Frames(1);
  EXPECT_EQ(map->shownDots(), 2);
  std::vector<engine::Vec2> shown;
  for (auto& dot : map->dots)
    if (dot->enabled())
      shown.push_back(dot->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NEAR(shown[0].x, 108, 0.01f);
  EXPECT_NEAR(shown[0].y, 40.5f, 0.01f);
  EXPECT_NEAR(shown[1].x, 135, 0.01f);
  EXPECT_NEAR(shown[1].y, 76.5f, 0.01f);
  EXPECT_NEAR(map->playerDot->anchoredPosition.x, 72, 0.01f);
  EXPECT_NEAR(map->playerDot->anchoredPosition.y, 40.5f, 0.01f);

  player.stats->SetLevel(50);
  Frames(1);
  EXPECT_EQ(map->shownDots(), 1) << "the player outgrew one of them";
}

TEST_F(Aids, ArrowsPointAtNearDangerOutOfViewOnly) {
  // The camera at the origin shows 8.9 x 5 units either way.
  Begin(20, {{{-12, -12, 0}, 99},  // out of view, near: the arrow
             {{3, 2, 0}, 99},      // in view
             {{60, 0, 0}, 99},     // out of view, far
             {{0, 9, 0}, 10}});    // out of view, near, smaller
  DangerArrows* arrows = e->FindObjectOfType<DangerArrows>();
  ASSERT_NE(arrows, nullptr);
  Frames(1);
  ASSERT_EQ(arrows->shownArrows(), 1);
  engine::Image* arrow = arrows->arrows[0].get();
  EXPECT_TRUE(arrow->enabled());
  // Down and to the left, at 225 degrees.
  EXPECT_EQ(arrow->sprite, arrows->pointing[10]);
  // On the frame 30 units in from the bottom edge, on the line from the centre to the fish.
  const engine::Vec2 at =
      arrow->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
  EXPECT_NEAR(at.y, 30, 0.5f);
  EXPECT_NEAR(at.x, 205, 0.5f);

  // The player grows past it: no danger left.
  player.stats->SetLevel(200);
  Frames(1);
  EXPECT_EQ(arrows->shownArrows(), 0);
  EXPECT_FALSE(arrow->enabled());
}

// Moves the camera in its LateUpdate, as the camera's follower does.
class PlacesTheCamera : public engine::Behaviour {
 public:
  Vec3 to;

 protected:
  void LateUpdate() override { transform().SetPosition(to); }
};

TEST_F(Aids, TheAidsReadTheCameraAfterItsFollowerWhateverTheBuildOrder) {
  Begin(20, {{{-12, -12, 0}, 99}});  // near and out of view of the camera at the origin
  DangerArrows* arrows = e->FindObjectOfType<DangerArrows>();
  Minimap* map = e->FindObjectOfType<Minimap>();
  ASSERT_NE(arrows, nullptr);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(arrows->shownArrows(), 1);
  // Made after the aids (it takes its place in the order at the end of its first frame), then
  // taking the camera far from that fish.
  auto* follower = m.camera->gameObject().AddComponent<PlacesTheCamera>();
  follower->to = m.camera->transform().position();
  Frames(1);
  ASSERT_EQ(arrows->shownArrows(), 1);
  follower->to = {40, 20, follower->to.z};
  Frames(1);
  EXPECT_EQ(arrows->shownArrows(), 0) << "the arrows saw the camera where it was";
  // The view's frame sits at the camera on the 144 x 81 map of -80..80 x -45..45.
  EXPECT_NEAR(map->view->anchoredPosition.x, 108, 0.01f);
  EXPECT_NEAR(map->view->anchoredPosition.y, 58.5f, 0.01f);
}

TEST_F(Aids, AnArrowStopsShortOfTheHud) {
  const engine::Rect frame{60, 60, 1480, 780};  // 1600 x 900 with 60 pixels kept free
  const engine::Vec2 target{1800, 450};         // straight to the right
  EXPECT_NEAR(DangerArrows::ArrowPoint(frame, target, {}, {}).x, 1540, 0.01f);
  // A panel on the right edge: the arrow comes in along the same line, clear of it.
  const std::vector<engine::Rect> hud{{1400, 400, 200, 100}};
  const engine::Vec2 p = DangerArrows::ArrowPoint(frame, target, hud, {20, 20});
  EXPECT_LT(p.x, 1380);
  EXPECT_GT(p.x, 1340);
  EXPECT_NEAR(p.y, 450, 0.01f);
  // Towards the top right corner the line meets the frame's top first.
  const engine::Vec2 q = DangerArrows::ArrowPoint(frame, {1600, 1800}, {}, {});
  EXPECT_NEAR(q.y, 840, 0.01f);
  EXPECT_NEAR(q.x, 800 + 390 * 800.0f / 1350.0f, 0.01f);
}

TEST(ShortLevel, ReadsShortAndNeverSaturates) {
  struct Case {
    double level;
    const char* text;
  } cases[] = {
      {0, "0"},
      {12.9, "12"},
      {999, "999"},
      {999.99, "999"},
      {1000, "1K"},
      {2300, "2.3K"},
      {12345, "12.3K"},
      {999999, "999K"},
      {1e6, "1M"},
      {4.56e6, "4.5M"},
      {6.7e9, "6.7B"},
      {1e12, "1T"},
      {8.999e14, "899T"},
      {1e15, "1e15"},
      {1.29e30, "1.2e30"},
      {3.4e38, "3.4e38"},
      {-5, "0"},
      {std::nan(""), "0"},
      {1e300 * 1e300, "\u221E"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortLevel(c.level), c.text) << c.level;
}

// A point is under the HUD when it lies in one of its keep-outs grown by the margin, whichever
// of them it is and wherever the others are; a keep-out of no size covers nothing.
TEST_F(Aids, KeepOutsCoverThePointsInAnyOfThemGrownByTheMargin) {
  Begin(20, {});
  // Only the zones made here.
  for (HudKeepOut* k : e->FindObjectsOfType<HudKeepOut>()) k->SetEnabled(false);
  auto zone = [this](engine::Vec2 at, engine::Vec2 size) {
    engine::Engine::ConstructionScope scope(*e);
    auto* rt = e->CreateObject("Zone", m.ui->hudPanel.get())->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    rt->gameObject().AddComponent<HudKeepOut>();
  };
  zone({100, 100}, {std::nanf(""), 20});
  zone({300, 200}, {40, 20});
  zone({80, 60}, {20, 30});
  const std::vector<engine::Rect> rects = HudKeepOut::ScreenRects(*e);
  ASSERT_EQ(rects.size(), 3u);
  const engine::Vec2 margin{6, 4};
  for (const engine::Rect& r : {rects[1], rects[2]}) {
    const float right = r.x + r.width, top = r.y + r.height;
    EXPECT_TRUE(HudKeepOut::Covers(*e, r.center(), {}));
    EXPECT_TRUE(HudKeepOut::Covers(*e, {right + 5, top + 3}, margin));
    EXPECT_TRUE(HudKeepOut::Covers(*e, {r.x - 5, r.y - 3}, margin));
    EXPECT_FALSE(HudKeepOut::Covers(*e, {right + 7, r.center().y}, margin));
    EXPECT_FALSE(HudKeepOut::Covers(*e, {r.center().x, r.y - 5}, margin));
  }
  EXPECT_FALSE(HudKeepOut::Covers(*e, {-1000, -1000}, margin));
  EXPECT_FALSE(HudKeepOut::Covers(*e, rects[0].center(), margin)) << "the zone of no size";
}

TEST_F(Aids, EnemyLabelsFadeUnderTheHudAndTheBossWearsItsTitle) {
  Begin(20, {{{2, 2, 0}, 10}, {{-2, -2, 0}, 10}});
  // A keep-out where the first enemy's label shows; each label carries the finishing touches.
  engine::Camera* cam = m.camera;
  engine::GameObject* zone = e->CreateObject("Zone", m.ui->hudPanel.get());
  {
    engine::Engine::ConstructionScope scope(*e);
    auto* rt = zone->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    const Vec3 at = cam->WorldToScreenPoint(fish[0].label->transform().position());
    rt->anchoredPosition = {at.x / 2, at.y / 2};  // canvas units: the render is 2 x the canvas
    rt->sizeDelta = {40, 20};
    zone->AddComponent<HudKeepOut>();
    fish[1].root->SetTag("Boss");
    for (auto& f : fish) {
      f.label->fontSize = 0.55f;  // world units, as the scenes' labels
      f.label->gameObject().AddComponent<EnemyLabel>();
    }
  }
  Seconds(0.5f);
  const auto* covered = fish[0].label->gameObject().GetComponent<EnemyLabel>();
  const auto* clear = fish[1].label->gameObject().GetComponent<EnemyLabel>();
  EXPECT_NEAR(covered->fade(), covered->hiddenAlpha, 1e-6f);
  EXPECT_NEAR(fish[0].label->color.a, covered->hiddenAlpha, 1e-6f);
  EXPECT_EQ(clear->fade(), 1);
  EXPECT_TRUE(clear->boss());
  fish[1].label->text = "10";  // as a new level writes it
  Frames(1);
  EXPECT_EQ(fish[1].label->text, "BOSS\n10");
  Frames(1);
  EXPECT_EQ(fish[1].label->text, "BOSS\n10") << "the title goes on once";

  // The fish swims out from under the HUD: its label comes back.
  fish[0].root->transform().SetPosition({-2, 3, 0});
  Seconds(0.5f);
  EXPECT_EQ(covered->fade(), 1);
}

}  // namespace
}  // namespace deepfin
