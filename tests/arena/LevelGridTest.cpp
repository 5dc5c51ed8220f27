/*
 * Builds Tap levels on a real engine and checks the grid of enemies, their levels, the boss and
 * the camera opening. Begin fills the static menu settings and the generator but runs no frame, so
 * a test can still change bounds, factors or the player level before RunGrid steps the engine
 * until the boss stands. Columns then reads the finished grid back from the scene. The level rules
 * are also called directly through GridEnemyLevel, which carries state between calls in tempLevel
 * and enemyLevel. Tests that build several levels rebuild the fixture for each and must call Begin
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "arena/CameraFollow.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "presentation/LoadingGameplay.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

using Level = DifficulltyLevel;

// The class is captured by value, because the factory runs later, when the generator makes a copy,
// and by then this call's argument is gone.
engine::Template GridEnemy(const char* name, EnemyDifficulty d) {
  return engine::MakeTemplate(
      name, [d](engine::GameObject& o) { o.AddComponent<EnemyStat>()->enemyDifficulty = d; });
}

class LevelGridTest : public testing::EngineFixture {
 protected:
  // A Tap match at game level `g` with a camera follow, a player and the given templates
  // (one mid template by default). Nothing has run its first frame yet.
  void Begin(int g, std::vector<engine::Template> templates = {}) {
    MenuManager::modeSelected = Modes::Tap;
    MenuManager::gameLevel = g;
    MenuManager::playerLevel = 20;
    MenuManager::difficulltyLevel = Level::Medium;
    m = testing::MakeMatch(*e);
    follow = m.camera->gameObject().AddComponent<CameraFollow>();
    m.manager->camFollow = follow;
    player = e->CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({-76, 10, 0});
    gen = m.generator;
    mid = GridEnemy("Mid", EnemyDifficulty::mid);
    // An empty list means the default here, so a test that wants no usable template has to pass a
    // list holding one null.
    gen->enemies = templates.empty() ? std::vector<engine::Template>{mid} : templates;
    gen->maxRows = 10;
    gen->maxColumns = 10;
    gen->bossEffect = engine::MakeTemplate("BossFx", [](engine::GameObject&) {});
  }
  // Steps frames until the boss stands (at most `frames`); the boss or nullptr.
  engine::GameObject* RunGrid(int frames = 200) {
    // The frame limit turns a level that never gets a boss into a nullptr result instead of an
    // endless loop; callers assert on it before using the boss.
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (engine::GameObject* b = e->FindWithTag("Boss")) return b;
    }
    return nullptr;
  }
  // The enemies of each column holder, in row order.
  std::vector<std::vector<EnemyStat*>> Columns() const {
    std::vector<std::vector<EnemyStat*>> out;
    for (auto& holder : gen->gameObject().children()) {
      // Holder names count from zero, so the first is Column0, while the columnNum of the fish in
      // it is 1.
      EXPECT_EQ(holder->name(), "Column" + std::to_string(out.size()));
      out.emplace_back();
      for (auto& fish : holder->children()) out.back().push_back(fish->GetComponent<EnemyStat>());
    }
    return out;
  }

  testing::Match m;
  CameraFollow* follow = nullptr;
  engine::GameObject* player = nullptr;
  EnemyGenerator* gen = nullptr;
  engine::Template mid;
};

// In the zero-based column i the expected rows are i + 2, held to maxRows and never below 1. With
// maxRows 3 four columns give 2, 3, 3, 3; with both bounds 0 the grid still gets two columns of
// one fish.
TEST_F(LevelGridTest, ColumnsGrowWithTheGameLevelAndRowsWithTheColumnWithinTheBounds) {
  struct Case {
    int g, maxRows, maxColumns;
    std::vector<int> rows;
  } cases[] = {
      {0, 10, 10, {2, 3}},    {3, 10, 10, {2, 3, 4}},   {4, 10, 10, {2, 3, 4}},
      {5, 10, 10, {2, 3, 4}}, {10, 5, 4, {2, 3, 4, 5}}, {10, 3, 10, {2, 3, 3, 3}},
      {50, 10, 3, {2, 3, 4}}, {0, 0, 0, {1, 1}},  // bounds below the grid's minimum give way to it
  };
  for (const Case& c : cases) {
    // Packs the case into one number for the failure message: level 3 with bounds 10 and 10 reads
    // 410.
    SCOPED_TRACE(c.g * 100 + c.maxRows * 10 + c.maxColumns);
    // A finished grid cannot be built again in place, so the fixture is restarted by hand. Begin
    // must follow, as it refills the pointers into the new scene.
    TearDown();
    SetUp();
    Begin(c.g);
    // Set after Begin, which writes 10 to both bounds, and before the first frame.
    gen->maxRows = c.maxRows;
    gen->maxColumns = c.maxColumns;
    engine::GameObject* boss = RunGrid();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(gen->noOfColumns, static_cast<int>(c.rows.size()));
    std::vector<std::vector<EnemyStat*>> columns = Columns();
    ASSERT_EQ(columns.size(), c.rows.size());
    for (size_t col = 0; col < columns.size(); ++col) {
      ASSERT_EQ(static_cast<int>(columns[col].size()), c.rows[col]) << col;
      for (size_t r = 0; r < columns[col].size(); ++r) {
        EXPECT_EQ(columns[col][r]->columnNum, static_cast<int>(col) + 1);
        EXPECT_EQ(columns[col][r]->rowNum, static_cast<int>(r) + 1);
      }
    }
    // The boss carries the number of the last grid column, not one more.
    EXPECT_EQ(boss->GetComponent<EnemyStat>()->columnNum, gen->noOfColumns);
  }
}

// An odd column puts its first fish on the middle line y = 10 and an even one starts with a pair
// around it; each pair goes below first, then above. In the third column the offsets are 3 and
// then 3 + 5 = 8, which gives 7, 13, 2, 18. The x steps are 8, then 8 + 1 x 2 = 10, and the scale
// grows by 0.2 a column.
TEST_F(LevelGridTest, RowsAlternateAroundTheMiddleLineAndTheBossStandsBehindScaledUp) {
  Begin(3);
  gen->baseColumnDistance = 8;
  gen->columnSpaceFactor = 1;
  gen->rowSpaceFactor = 0.5f;  // from the third column on
  gen->scaleFactor = 0.2f;
  engine::GameObject* boss = RunGrid();
  ASSERT_NE(boss, nullptr);
  struct Column {
    float x, scale;
    std::vector<float> ys;
  } expected[] = {
      {-61, 1, {8, 12}},
      {-53, 1.2f, {10, 6, 14}},
      {-43, 1.4f, {7, 13, 2, 18}},  // s = 2 + 0.5 x 2, then + 4 + 0.5 x 2
  };
  std::vector<std::vector<EnemyStat*>> columns = Columns();
  ASSERT_EQ(columns.size(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    ASSERT_EQ(columns[c].size(), expected[c].ys.size());
    for (size_t r = 0; r < columns[c].size(); ++r) {
      const engine::Transform& t = columns[c][r]->transform();
      EXPECT_FLOAT_EQ(t.position().x, expected[c].x) << c << r;
      EXPECT_FLOAT_EQ(t.position().y, expected[c].ys[r]) << c << r;
      EXPECT_FLOAT_EQ(t.localScale().x, expected[c].scale) << c << r;
    }
  }
  // -43 + 8 + 1 x 3, then + 1 x 3 more.
  EXPECT_EQ(boss->transform().position(), (engine::Vec3{-29, 10, 0}));
  // Without a parent the boss is in no column holder, so Columns() lists grid enemies only.
  EXPECT_EQ(boss->transform().parent(), nullptr);
  // One and a half times the last column's scale: 1.4 x 1.5 = 2.1.
  EXPECT_FLOAT_EQ(EnemyGenerator::bossSize->x, 1.4f * 1.5f);
  EXPECT_EQ(boss->transform().localScale(), EnemyGenerator::bossSize);
  auto* effect = boss->GetComponentInChildren<EnemyBoss>();
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(effect->deathEffect.get(), nullptr);
  EXPECT_EQ(effect->deathEffect->name(), "BossFx");
  EXPECT_EQ(effect->deathEffect->transform().position(), boss->transform().position());
  EXPECT_FALSE(effect->deathEffect->activeSelf());  // shown when the boss loses
}

TEST_F(LevelGridTest, LevelRulesByClassColumnDifficultyAndGameLevel) {
  struct Case {
    const char* name;
    EnemyDifficulty cls;
    int column, g;
    Level d;
    int carried;  // tempLevel before
    // Both bounds are inclusive. The column bonuses add up: for c6 the low end is 55 + 10 x 6 + 50
    // x 6 = 415 and the high end 60 + 49 x 6 + 99 x 6 = 948. For "hard" they are 55 + 5 + 3 = 63
    // and 60 + 7 + 11 = 78, with the percentages truncated.
    int lo, hi;
  } cases[] = {
      // P = 100; easy: P + [2c - 2, 8c - 8), downwards for c = 0.
      {"easy c0", EnemyDifficulty::easy, 0, 0, Level::Medium, 7, 93, 98},
      {"easy c1", EnemyDifficulty::easy, 1, 0, Level::Medium, 7, 100, 100},
      {"easy c2", EnemyDifficulty::easy, 2, 0, Level::Hard, 7, 102, 107},
      // mid and bonus: T + P keeps 55 % to 60 %.
      {"mid fresh", EnemyDifficulty::mid, 1, 0, Level::Medium, 0, 55, 60},
      {"mid carried", EnemyDifficulty::mid, 1, 0, Level::Medium, 50, 83, 90},
      {"bonus fresh", EnemyDifficulty::bonus, 1, 0, Level::Medium, 0, 55, 60},
      {"very hard is not hard", EnemyDifficulty::mid, 1, 20, Level::VeryHard, 0, 55, 60},
      {"easy before 11", EnemyDifficulty::mid, 1, 10, Level::Easy, 0, 55, 60},
      // the hard rule: + [10 %, 12.5 %] + [3c, 12c).
      {"hard", EnemyDifficulty::mid, 1, 0, Level::Hard, 0, 63, 78},
      {"easy from 11", EnemyDifficulty::mid, 1, 11, Level::Easy, 0, 63, 78},
      {"hard c3", EnemyDifficulty::bonus, 3, 0, Level::Hard, 0, 69, 102},
      // column bonuses from c = 4, 6, 7, 8 and 9, each times c.
      {"c4", EnemyDifficulty::mid, 4, 0, Level::Medium, 0, 95, 256},
      {"c5", EnemyDifficulty::mid, 5, 0, Level::Medium, 0, 105, 305},
      {"c6", EnemyDifficulty::mid, 6, 0, Level::Medium, 0, 415, 948},
      {"c7", EnemyDifficulty::mid, 7, 0, Level::Medium, 0, 1175, 2139},
      {"c8", EnemyDifficulty::mid, 8, 0, Level::Medium, 0, 2535, 4028},
      {"c9", EnemyDifficulty::mid, 9, 0, Level::Medium, 0, 4645, 7215},
  };
  Begin(0);
  MenuManager::playerLevel = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuManager::gameLevel = c.g;
    MenuManager::difficulltyLevel = c.d;
    int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
    for (int i = 0; i < 300; ++i) {
      // Restored before each draw, since a mid or bonus call leaves its result here as the next
      // call's T.
      gen->tempLevel = c.carried;
      // No computed level is negative, so the hard rule's nudge for a repeated value cannot widen
      // the range.
      gen->enemyLevel = -1;
      const int level = gen->GridEnemyLevel(c.cls, c.column);
      lo = std::min(lo, level);
      hi = std::max(hi, level);
      // Easy fish leave the carried level alone; the other classes replace it with their own
      // result.
      EXPECT_EQ(gen->tempLevel, c.cls == EnemyDifficulty::easy ? c.carried : level);
    }
    // The wide ranges are only checked for staying inside, since 300 draws need not reach both
    // ends.
    EXPECT_GE(lo, c.lo);
    EXPECT_LE(hi, c.hi);
    if (c.cls == EnemyDifficulty::easy) {  // a few whole values, each met in 300 draws
      EXPECT_EQ(lo, c.lo);
      EXPECT_EQ(hi, c.hi);
    }
  }
}

TEST_F(LevelGridTest, HardRuleNudgesAValueEqualToThePreviousLevelBeforeItsOwnDraws) {
  Begin(0);
  MenuManager::playerLevel = 200;
  MenuManager::difficulltyLevel = Level::Hard;
  const int c = 2;
  // The same seeded draws, in the order of the rule.
  engine::Random mirror = e->random();
  auto truncDraw = [&](float lo, float hi, std::int64_t t) {
    return static_cast<std::int64_t>(
        std::trunc(mirror.Range(lo * static_cast<float>(t), hi * static_cast<float>(t))));
  };
  std::int64_t t = 200;
  t -= truncDraw(0.4f, 0.45f, t);
  // Makes the value after the first cut equal to the previous level, which is what triggers the
  // nudge. The cut takes 80 to 90 from 200, so one percent of the rest is still above 1.
  gen->enemyLevel = static_cast<int>(t);
  gen->tempLevel = 0;
  t += truncDraw(0.01f, 0.02f, t);  // at least 1 here
  // Drawn in its own statement because C++ does not fix the order in which the operands of + are
  // evaluated, and this draw has to come before the whole-number one.
  const std::int64_t share = truncDraw(0.1f, 0.125f, t);
  t += share + mirror.Range(3 * c, 12 * c);
  EXPECT_EQ(gen->GridEnemyLevel(EnemyDifficulty::mid, c), t);
}

// Each step keeps 55 to 60 percent of T + P, so T settles where T = k(T + P), that is P x k / (1 -
// k): about 1222 for 0.55 and 1500 for 0.6. Sixty steps are plenty to forget the start.
TEST_F(LevelGridTest, ALongMidRunSettlesBetweenAboutOneAndAFifthAndOneAndAHalfThePlayerLevel) {
  Begin(0);
  MenuManager::playerLevel = 1000;
  int level = 0;
  for (int i = 0; i < 60; ++i) level = gen->GridEnemyLevel(EnemyDifficulty::mid, 1);
  EXPECT_GE(level, 1200);
  EXPECT_LE(level, 1500);
}

TEST_F(LevelGridTest, BonusFishShowLevelOneButCountInFullTowardsTheBoss) {
  engine::Template bonus = GridEnemy("Bonus", EnemyDifficulty::bonus);
  Begin(3,
        {bonus, GridEnemy("Mid", EnemyDifficulty::mid), GridEnemy("Easy", EnemyDifficulty::easy)});
  std::vector<std::pair<EnemyStat*, int>> placed;  // each grid enemy with its computed level
  engine::GameObject* boss = nullptr;
  for (int i = 0; i < 100 && !boss; ++i) {
    // Sampled before each frame, so the last fish is noted before the boss appears. A new pointer
    // marks a new fish; this relies on at most one being placed per frame, and the count of 2 + 3
    // + 4 = 9 below would expose a skipped one.
    if (EnemyStat* s = gen->tempStat.get(); s && (placed.empty() || placed.back().first != s))
      placed.emplace_back(s, gen->enemyLevel);
    Frames(1);
    boss = e->FindWithTag("Boss");
  }
  ASSERT_NE(boss, nullptr);
  ASSERT_EQ(placed.size(), 9u);
  std::int64_t sum = 0;
  int bonuses = 0;
  for (auto& [stat, level] : placed) {
    sum += level;
    if (stat->enemyDifficulty == EnemyDifficulty::bonus) {
      ++bonuses;
      EXPECT_EQ(stat->Level(), 1.0f);
      EXPECT_GT(level, 1);
    } else {
      EXPECT_EQ(stat->Level(), static_cast<float>(level));
    }
  }
  // Templates are picked at random, so this makes sure the bonus branch was really exercised.
  EXPECT_GT(bonuses, 0);
  EXPECT_EQ(gen->bossLevel, sum);
  const float bossLevel = boss->GetComponent<EnemyStat>()->Level();
  // The boss shows the sum less 45 to 55 percent of it: a sum of 1000 gives 450 to 550.
  EXPECT_GE(bossLevel, static_cast<float>(sum - std::trunc(0.55 * sum)));
  EXPECT_LE(bossLevel, static_cast<float>(sum - std::trunc(0.45 * sum)));
  EXPECT_EQ(boss->sourceTemplate()->name, "Mid");  // the boss is an attacker
}

TEST_F(LevelGridTest, CameraOpensOnTheBossInTheFirstFiveLevelsAndOnThePlayerAfter) {
  // 4 and 5 sit on either side of the switch.
  for (int g : {0, 4, 5, 10}) {
    SCOPED_TRACE(g);
    TearDown();
    SetUp();
    Begin(g);
    engine::GameObject* boss = RunGrid();
    ASSERT_NE(boss, nullptr);
    if (g < 5) {
      EXPECT_TRUE(follow->starting);
      EXPECT_EQ(PlayerStat::currentColumnNum, gen->noOfColumns);
      EXPECT_EQ(follow->target.get(), &boss->transform());
      Seconds(3);  // the preview ends and hands over
    } else {
      EXPECT_FALSE(follow->starting);
      EXPECT_EQ(PlayerStat::currentColumnNum, 1);
    }
    EXPECT_EQ(follow->target.get(), &player->transform());
    EXPECT_EQ(PlayerStat::currentColumnNum, 1);
  }
}

TEST_F(LevelGridTest, CameraOpeningWaitsForTheLoadingCoverToGo) {
  Begin(0);
  engine::GameObject* service = e->CreateObject("Ads");
  AdsManager::instance = service->AddComponent<AdsManager>();
  auto* cover = e->CreateObject("Cover", service)->AddComponent<LoadingGameplay>();
  cover->hideAfterSeconds = 2;  // real time
  AdsManager::instance->gameplayLoading = cover;
  cover->SetActive(true);
  engine::GameObject* boss = RunGrid();
  ASSERT_NE(boss, nullptr);
  // The boss already stands, so these extra frames show that the camera is held back by the cover
  // and not by an unfinished grid.
  Frames(5);
  ASSERT_TRUE(cover->shown());
  EXPECT_EQ(follow->target.get(), nullptr);
  for (int i = 0; i < 200 && cover->shown(); ++i) Frames(1);
  ASSERT_FALSE(cover->shown());
  // The waiting opening gets one frame to notice that the cover is gone.
  Frames(1);
  EXPECT_EQ(follow->target.get(), &boss->transform());
}

TEST_F(LevelGridTest, GridWithoutUsableTemplatesOrWithoutAMidOneStillEndsSoundly) {
  // No template at all: nothing is built and the camera is left alone.
  Begin(0, {nullptr});
  // Nothing should appear here, so a short run is enough.
  EXPECT_EQ(RunGrid(20), nullptr);
  EXPECT_TRUE(gen->gameObject().children().empty());
  EXPECT_EQ(follow->target.get(), nullptr);
  // No mid template: a grid template stands in as the boss, so the level can be won.
  TearDown();
  SetUp();
  Begin(0, {GridEnemy("Easy", EnemyDifficulty::easy)});
  engine::GameObject* boss = RunGrid();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->sourceTemplate()->name, "Easy");
  EXPECT_NE(boss->GetComponentInChildren<EnemyBoss>(), nullptr);
}

TEST_F(LevelGridTest, HugePlayerLevelsSaturateInsteadOfOverflowing) {
  Begin(0, {GridEnemy("Easy", EnemyDifficulty::easy)});
  // The first column alone has two fish of about 1.5 billion each, and their sum of 3 billion is
  // past the int limit of 2147483647.
  MenuManager::playerLevel = 1'500'000'000;
  const int top = std::numeric_limits<int>::max();
  engine::GameObject* boss = RunGrid();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(gen->bossLevel, top);
  const float bossLevel = boss->GetComponent<EnemyStat>()->Level();
  EXPECT_GT(bossLevel, 0.44f * static_cast<float>(top));
  EXPECT_LT(bossLevel, 0.56f * static_cast<float>(top));
  // T + P is now twice the int limit, and even the 55 percent kept is above it, so the result has
  // to be clamped before any column bonus counts.
  gen->tempLevel = top;
  MenuManager::playerLevel = top;
  EXPECT_EQ(gen->GridEnemyLevel(EnemyDifficulty::mid, 9), top);
}

}  // namespace
}  // namespace deepfin
