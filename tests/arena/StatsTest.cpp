/*
 * Checks the rules that govern arena fish: how a level is shown and turned into size, how long a
 * fresh fish is immune, who eats whom, and what death, respawn and kill streaks do. A typical test
 * picks a mode with Begin, adds bare fish, runs Settle so their start code is over, forces levels
 * with Ready, delivers contacts with Touch and steps time before looking at the results. Mode,
 * menu level, catalogue and current player are reached through statics, so setup order matters.
 * Tests that loop over modes or cases rebuild the engine by hand on each pass.
 */
#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "arena/CharacterController.h"
#include "arena/DeadBodyPool.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyGenerator.h"
#include "arena/MeatPool.h"
#include "arena/PlayerController.h"
#include "arena/Sword.h"
#include "engine/core/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/IndicatorOff.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "presentation/PlayerSounds.h"
#include "profile/DatabaseManager.h"
#include "scenes/MatchParts.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

using testing::Fish;

// Begin has to run before a test adds its fish, because fish read the mode and menu level as they
// are created. It also replaces m, so pointers taken from an earlier match are stale after a
// second Begin.
class StatsTest : public testing::EngineFixture {
 protected:
  // A match of `mode` with the player's menu level `playerLevel`.
  void Begin(Modes mode, int playerLevel = 10) {
    // Both statics are written before the match is made, so whatever reads them while being built
    // already finds the values of this test.
    MenuManager::modeSelected = mode;
    MenuManager::playerLevel = playerLevel;
    testing::InstallCatalogue(*e);
    m = testing::MakeMatch(*e);
  }
  // First frames of everything built so far, and the player's 0.1 s start.
  void Settle() { Seconds(0.2f); }
  // Delivers one half of a meeting: a's root is told that it entered b's collider, and b hears
  // nothing. A full meeting takes a second call with the arguments swapped, which lets a test
  // choose the side that reacts first.
  void Touch(const Fish& a, const Fish& b) { e->SendTriggerEnter(*a.root, *b.collider); }
  // Call this after Settle. The first frames draw an arena enemy's level, grant immunity and,
  // after 0.1 s, give the player its menu level, so values set earlier would be overwritten.
  void Ready(Fish& f, float level) {
    f.stats->SetLevel(level);
    f.stats->immune = false;
  }
  // The count goes by name and includes bodies that are switched off, such as those kept ready for
  // later deaths. A test that wants visible bodies has to check activeSelf as well.
  int DeadBodies() { return testing::CountNamed(*e, "DeadBody"); }
  float Boost() { return m.boost->value(); }

  testing::Match m;
};

// Covers both ways a fish can leave play: a destroyed object, for which the Ref tests false, and
// one that still exists but is inactive. The Ref has to be tested first, as a destroyed object
// can't be asked for its state.
bool Gone(const engine::Ref<engine::GameObject>& o) {
  return !o || !o->activeInHierarchy();
}

// ---- the level ------------------------------------------------------------------------

TEST_F(StatsTest, LevelSetterShowsTheWholeLevelAndSizesArenaFish) {
  // In the arena modes the expected scale is 0.9 + level / 3000, held between 0 and 2. Level 3300
  // gives 0.9 + 1.1 = 2, exactly the upper limit, while -5000 gives about -0.77 and ends at 0.
  // Whole levels are cut toward zero rather than rounded: 12.9 becomes 12 and -0.5 becomes 0.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr int kIntMax = std::numeric_limits<int>::max();
  struct Case {
    Modes mode;
    float level;
    const char* label;
    int rounded;
    float scale;
  } cases[] = {
      {Modes::IO, 12.9f, "12", 12, 0.9f + 12.9f / 3000},
      {Modes::IO, 1100, "1.1K", 1100, 0.9f + 1100.0f / 3000},
      {Modes::IO, 3300, "3.3K", 3300, 2},
      {Modes::UnlimitedSword, 1e7f, "10M", 10000000, 2},
      {Modes::IO, -0.5f, "0", 0, 0.9f - 0.5f / 3000},
      {Modes::IO, -5000, "-5K", -5000, 0},
      // Past any int the whole number saturates; the label does not.
      {Modes::IO, 1e12f, "1T", kIntMax, 2},
      // An overflow stops at the largest float instead of becoming infinite.
      {Modes::UnlimitedIO, kInf, "3.4e38", kIntMax, 2},
      {Modes::Tap, 1100, "1.1K", 1100, 1},  // Tap leaves the size to the player's growth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // GoogleTest calls SetUp and TearDown once per test, not once per loop pass, so a fresh world
    // for each case takes these two calls. The first pass discards the world the framework has
    // just prepared.
    TearDown();
    SetUp();
    Begin(c.mode);
    Fish f = testing::BareEnemy(*e);
    // The first frames must be over before the level is set, or the arena enemy's own starting
    // draw would replace the value under test.
    Settle();
    f.stats->SetLevel(c.level);
    EXPECT_TRUE(std::isfinite(f.stats->level));
    EXPECT_EQ(f.stats->roundedLevel, c.rounded);
    EXPECT_EQ(f.label->text, c.label);
    EXPECT_NEAR(f.root->transform().localScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(f.root->transform().localScale().y, c.scale, 1e-5f);
  }
}

TEST_F(StatsTest, CreationSetsTheStartLevelAndTheFoodSensorByMode) {
  // Menu level 37 differs from the fixed arena start of 100, so the two checks below can tell
  // which source a fish used.
  Begin(Modes::IO, 37);
  Fish arena = testing::BareEnemy(*e);
  EXPECT_EQ(arena.stats->level, 100);
  EXPECT_TRUE(arena.sensor->activeSelf());
  // Switching the mode without rebuilding the match shows that a fish reads it at its own
  // creation: the second fish takes the menu level and has its food sensor off, with the same
  // match around it.
  MenuManager::modeSelected = Modes::Tap;
  Fish tap = testing::BareEnemy(*e);
  EXPECT_EQ(tap.stats->level, 37);
  EXPECT_FALSE(tap.sensor->activeSelf());
}

// ---- first frames ---------------------------------------------------------------------

TEST_F(StatsTest, ArenaEnemyStartsEquippedShieldedAndAroundThePlayerLevel) {
  for (Modes mode : {Modes::IO, Modes::Sword}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TearDown();
    SetUp();
    Begin(mode, 130);
    Fish f = testing::BareEnemy(*e);
    Frames(1);
    auto* enemy = static_cast<EnemyStat*>(f.stats);
    // These bounds belong to the menu level 130 set above: 260 is twice that level. The small
    // slack at the lower end allows for float rounding.
    EXPECT_GE(enemy->level, 100.0f - 1e-3f);
    EXPECT_LE(enemy->level, 260.0f);
    EXPECT_TRUE(enemy->immune);
    EXPECT_TRUE(f.shield->activeSelf());
    ASSERT_TRUE(enemy->currentCrown);
    EXPECT_EQ(enemy->currentCrown->parent()->name(), "CrownPoint");
    ASSERT_TRUE(enemy->indicatorOff);
    EXPECT_EQ(&enemy->indicatorOff->gameObject(), f.body());
    const bool sword = mode == Modes::Sword;
    EXPECT_EQ(static_cast<bool>(enemy->currentSword), sword);
    if (sword) {
      EXPECT_EQ(enemy->currentSword->gameObject().parent()->name(), "SwordPoint");
    }
    EXPECT_EQ(f.label->gameObject().activeSelf(), !sword);  // sword modes hide levels

    // The spawn immunity runs in real time: the paused game does not hold it up.
    e->time().timeScale = 0;
    // The two waits bracket the end of the immunity: still on after one frame plus 2.0 s, off 0.2
    // s later. With the time scale at 0, a timer running on game time would not end at all.
    Seconds(2.0f);
    EXPECT_TRUE(enemy->immune);
    Seconds(0.2f);
    EXPECT_FALSE(enemy->immune);
    EXPECT_FALSE(f.shield->activeSelf());
  }
}

TEST_F(StatsTest, NoArenaEnemyWearsThePlayersWholeLook) {
  // Two crowns and two swords: without care a quarter (Sword) or half (IO) of the enemies that
  // share the player's body would also wear its crown and sword.
  Database two;
  for (const char* name : {"CrownA", "CrownB"})
    two.crownList.push_back(engine::MakeTemplate(name, [](engine::GameObject&) {}));
  for (const char* name : {"SwordA", "SwordB"})
    two.swordList.push_back(
        engine::MakeTemplate(name, [](engine::GameObject& o) { o.AddComponent<Sword>(); }));
  for (Modes mode : {Modes::IO, Modes::Sword}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TearDown();
    SetUp();
    Begin(mode);
    Fish first = testing::BareEnemy(*e);
    // The enemies can only be mistaken for the player if both wear the same body, so the list
    // holds a single fish. Its template is read from a bare enemy built for that purpose.
    two.fishList = {{first.body()->sourceTemplate(), ""}};  // the body every bare fish wears
    DatabaseManager::instance->data = &two;
    Fish player = testing::BarePlayer(*e, {-5, 0, 0});
    Frames(1);
    auto* pc = static_cast<PlayerController*>(player.controller);
    // Precondition of the loop below: if the player wore another body, no enemy could share its
    // whole look and the test would prove nothing.
    ASSERT_EQ(pc->gfx->gameObject().sourceTemplate(), first.body()->sourceTemplate());
    const bool swords = mode == Modes::Sword;
    int crowns = 0, swordsLikePlayer = 0;
    // Forty draws make it very likely that each forbidden or allowed combination would turn up.
    // Each enemy gets a frame to itself because its crown and sword are put on in the first frame.
    for (int i = 0; i < 40; ++i) {
      Fish f = testing::BareEnemy(*e, {5, static_cast<float>(i), 0});
      Frames(1);
      ASSERT_TRUE(f.stats->currentCrown);
      const bool crown =
          f.stats->currentCrown->sourceTemplate() == pc->WornCrown()->sourceTemplate();
      // In IO no fish has a sword, so this counts as a match and the crown alone decides. The
      // short circuit also keeps the null currentSword from being dereferenced there.
      const bool sword = !swords || f.stats->currentSword->gameObject().sourceTemplate() ==
                                        pc->WornSword()->gameObject().sourceTemplate();
      EXPECT_FALSE(crown && sword) << "enemy " << i << " looks like the player";
      crowns += crown;
      swordsLikePlayer += swords && sword;
    }
    // Only the whole look is kept from the player: its crown alone still turns up in Sword.
    if (swords) {
      EXPECT_GT(crowns, 0);
      EXPECT_GT(swordsLikePlayer, 0);
    }
  }
}

// Tap enemies skip the arena's first-frame setup: the level stays at the 42 given at creation, and
// there is no crown, shield time or off-screen indicator.
TEST_F(StatsTest, TapEnemyKeepsItsLevelAndIsNeitherEquippedNorImmune) {
  Begin(Modes::Tap, 42);
  Fish f = testing::BareEnemy(*e);
  Settle();
  EXPECT_EQ(f.stats->level, 42);
  EXPECT_FALSE(f.stats->immune);
  EXPECT_FALSE(f.stats->currentCrown);
  EXPECT_EQ(f.body()->GetComponent<IndicatorOff>(), nullptr);
}

TEST_F(StatsTest, PlayerTakesTheMenuLevelAfterATenthAndThePowerUpOnce) {
  struct Case {
    int menuLevel;
    int powerUp;
    float level;
    // What the store must hold afterwards. Using the power-up writes 0, so that the next match
    // starts without it, while a value that does not count is left as it was.
    int powerUpAfter;
  } cases[] = {
      {25, 0, 25, 0},
      {25, 1, 250, 0},
      {25, 3, 25, 3},  // only the value 1 counts
      {std::numeric_limits<int>::max(), 1, 2147483647.0f * 10, 0},
      {-40, 1, -400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuLevel);
    TearDown();
    SetUp();
    // The value has to be stored after SetUp and before the player starts, since the start reads
    // it. A value of 1 multiplies the menu level by ten: 25 becomes 250 and -40 becomes -400. For
    // the largest int the product exceeds the int range, so it is expected as a float.
    store().SetInt("3xPowerUp", c.powerUp);
    Begin(Modes::IO, c.menuLevel);
    Fish p = testing::BarePlayer(*e);
    // Three frames stay below the 0.1 s start delay and six go beyond it, so the two halves show
    // the level just before and just after the change.
    Frames(3);
    EXPECT_EQ(p.stats->level, 100);  // the creation level until 0.1 s have passed
    Frames(3);
    EXPECT_FLOAT_EQ(p.stats->level, c.level);
    EXPECT_EQ(store().GetInt("3xPowerUp"), c.powerUpAfter);
  }
}

// ---- immunity -------------------------------------------------------------------------

TEST_F(StatsTest, PlayerStaysImmuneUntilItsFirstInputAndImmunityTimeMoreInRealTime) {
  Begin(Modes::IO);
  Fish p = testing::BarePlayer(*e);
  Frames(1);
  // Game time stands still from here on, so whatever ends the immunity below has to count real
  // time.
  e->time().timeScale = 0;
  auto* controller = GameManager::playerController.get();
  ASSERT_NE(controller, nullptr);

  // Far longer than the immunity itself: without input the countdown has not begun, however long
  // the player waits.
  Seconds(5);
  EXPECT_TRUE(p.stats->immune);
  EXPECT_TRUE(p.shield->activeSelf());
  EXPECT_EQ(controller->inputMagnitude, 0);

  e->input().SetKey(engine::Key::Right, true);
  Frames(1);
  EXPECT_EQ(controller->inputMagnitude, 1);
  // The countdown began with the key press one frame ago, so 1.9 s falls just short of the two
  // seconds and a further 0.2 s goes past them.
  Seconds(1.9f);
  EXPECT_TRUE(p.stats->immune);
  Seconds(0.2f);
  EXPECT_FALSE(p.stats->immune);
  EXPECT_FALSE(p.shield->activeSelf());

  // A revive starts it again.
  e->input().SetKey(engine::Key::Right, false);
  // Switching the root off and on stands in for a revive. The key was released first, because a
  // key still held would count as the first input and start the countdown at once.
  p.root->SetActive(false);
  p.root->SetActive(true);
  EXPECT_TRUE(p.stats->immune);
  EXPECT_TRUE(p.shield->activeSelf());
  Seconds(3);
  EXPECT_TRUE(p.stats->immune);
  e->input().SetKey(engine::Key::Up, true);
  Seconds(2.2f);
  EXPECT_FALSE(p.stats->immune);
}

TEST_F(StatsTest, TapPlayerIsNeverImmune) {
  Begin(Modes::Tap);
  Fish p = testing::BarePlayer(*e);
  Settle();
  EXPECT_FALSE(p.stats->immune);
  EXPECT_FALSE(p.shield->activeSelf());
}

// ---- the encounter --------------------------------------------------------------------

struct EncounterCase {
  const char* name;
  Modes mode;
  bool aIsPlayer;  // otherwise both fish are enemies
  float a, b;      // levels
  EnemyDifficulty bKind;
  bool focus;  // Tap: the enemy is the one the player attacks
  bool aImmune, bImmune;
  float aAfter;  // NaN: a died as an enemy (its level is redrawn on respawn)
  float bAfter;  // NaN: b died
  bool aDies;
  int aOrder;  // the sorting order of a's body afterwards; -1: unchanged
  bool aAttacks;
};

// NaN marks a death because no real level can equal it. It has to be recognised with std::isnan,
// as NaN compares unequal even to itself.
constexpr float kDied = std::numeric_limits<float>::quiet_NaN();
constexpr auto kMid = EnemyDifficulty::mid;
constexpr auto kBonus = EnemyDifficulty::bonus;

// An arena winner gains a fifth of the loser's level: 50 + 50 / 5 = 60, and for the enemy that
// eats the player 50 + 49.5 / 5 = 59.9. In Tap it gains the whole level, 10 + 8 = 18. A bonus fish
// doubles the player first: 30 * 2 + 40 / 5 = 68 in the arena, 10 * 2 + 1 = 21 in Tap. A tie
// favours the player, but two equal enemies both die.
const EncounterCase kEncounters[] = {
    {"tie goes to the player", Modes::IO, true, 50, 50, kMid, false, false, false, 60, kDied, false,
     2, false},
    {"lower player is eaten", Modes::IO, true, 49.5f, 50, kMid, false, false, false, 49.5f, 59.9f,
     true, 0, false},
    {"player grows by a fifth", Modes::UnlimitedIO, true, 1000, 500, kMid, false, false, false,
     1100, kDied, false, 2, false},
    {"bonus fish doubles, then a fifth", Modes::IO, true, 30, 40, kBonus, false, false, false, 68,
     kDied, false, 2, true},
    {"enemy tie: both die", Modes::IO, false, 50, 50, kMid, false, false, false, kDied, kDied, true,
     0, false},
    {"stronger enemy eats", Modes::IO, false, 60, 50, kMid, false, false, false, 70, kDied, false,
     2, false},
    {"immune player is left alone", Modes::IO, true, 10, 50, kMid, false, true, false, 10, 50,
     false, -1, false},
    {"immune enemy is left alone", Modes::IO, true, 100, 50, kMid, false, false, true, 100, 50,
     false, -1, false},
    {"sword bodies never eat", Modes::Sword, true, 10, 50, kMid, false, false, false, 10, 50, false,
     -1, false},
    {"unlimited sword bodies never eat", Modes::UnlimitedSword, true, 500, 50, kMid, false, false,
     false, 500, 50, false, -1, false},
    {"Tap focused enemy is eaten whole", Modes::Tap, true, 10, 8, kMid, true, false, false, 18,
     kDied, false, 1, true},
    {"Tap unfocused enemy is ignored", Modes::Tap, true, 10, 8, kMid, false, false, false, 10, 8,
     false, -1, false},
    {"Tap bonus fish doubles, then whole", Modes::Tap, true, 10, 1, kBonus, true, false, false, 21,
     kDied, false, 1, true},
    {"Tap stronger enemy eats the player", Modes::Tap, true, 10, 12, kMid, true, false, false, 10,
     22, true, 0, false},
};

TEST_F(StatsTest, EncounterRuleFromBothSidesInEitherOrder) {
  for (const EncounterCase& c : kEncounters) {
    // Either fish may hear of the contact first, so each row is played in both orders and must end
    // the same. The second call then meets a fish that may already be dead or have grown.
    for (bool aFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (aFirst ? ", a first" : ", b first"));
      TearDown();
      SetUp();
      Begin(c.mode);
      // Far apart: the contacts below are delivered by hand, in a chosen order.
      Fish a = c.aIsPlayer ? testing::BarePlayer(*e, {0, 0}) : testing::BareEnemy(*e, {0, 0});
      Fish b = testing::BareEnemy(*e, {20, 0}, c.bKind);
      Settle();
      Ready(a, c.a);
      Ready(b, c.b);
      // These come after Ready, which clears the flag on both fish.
      a.stats->immune = c.aImmune;
      b.stats->immune = c.bImmune;
      auto* bEnemy = static_cast<EnemyStat*>(b.stats);
      bEnemy->isFocus = c.focus;
      // Set in every row with a player, including the unfocused Tap one. The focused and unfocused
      // rows at levels 10 and 8 therefore differ in isFocus alone, and that flag has to make the
      // difference.
      if (c.aIsPlayer) static_cast<PlayerStat*>(a.stats)->lastEnemy = b.stats;
      // No row expects 5, so a later 0, 1 or 2 can only have been written by the encounter: 0 for
      // a loser, 2 for an arena winner, 1 for a Tap winner.
      a.sprite()->sortingOrder = 5;
      // Taken before the contacts because Tap destroys a dead enemy. The raw pointers in b would
      // then dangle, while a Ref turns false.
      engine::Ref<engine::GameObject> aRoot(a.root), bRoot(b.root);
      engine::Ref<Stats> bStats(b.stats);
      const int kills = c.aIsPlayer ? static_cast<PlayerStat*>(a.stats)->enemyKillCounter : 0;

      if (aFirst) {
        Touch(a, b);
        Touch(b, a);
      } else {
        Touch(b, a);
        Touch(a, b);
      }
      // Looked at before time moves on, while the attack state set by the contact is still the
      // current one.
      if (c.aAttacks) {
        EXPECT_EQ(a.animator()->currentState(), Stats::attack);
      }
      Seconds(0.6f);  // Tap losers die and Tap winners grow after 0.5 s

      if (!std::isnan(c.aAfter)) {
        EXPECT_FLOAT_EQ(a.stats->level, c.aAfter);
      }
      const bool bDies = std::isnan(c.bAfter);
      if (!bDies) {
        EXPECT_FLOAT_EQ(bStats->level, c.bAfter);
      }
      // Each death leaves one body, so the enemy tie must leave two. A rule that ran its death
      // twice for one fish would show up here as an extra body.
      EXPECT_EQ(DeadBodies(), int(c.aDies) + int(bDies));
      EXPECT_EQ(Gone(aRoot), c.aDies && c.aIsPlayer);  // a dead enemy comes back off screen
      if (c.mode == Modes::Tap) {
        EXPECT_EQ(!bRoot, bDies);  // Tap removes dead enemies
      }
      if (c.aOrder >= 0) {
        EXPECT_EQ(a.sprite()->sortingOrder, c.aOrder);
      }
      if (c.aIsPlayer) {
        EXPECT_EQ(static_cast<PlayerStat*>(a.stats)->enemyKillCounter, kills + (bDies ? 1 : 0));
      }
      if (c.aIsPlayer && c.aDies) {
        EXPECT_FALSE(m.ui->hudPanel->activeSelf()) << "the match manager's game over ran";
      }
    }
  }
}

TEST_F(StatsTest, FishMeetingInThePhysicsWorldEachRunTheRuleOnce) {
  Begin(Modes::IO);
  Fish p = testing::BarePlayer(*e, {0, 0});
  Fish enemy = testing::BareEnemy(*e, {20, 0});
  Settle();
  Ready(p, 60);
  Ready(enemy, 50);
  // The enemy is moved into reach only now. Had it been built here, the physics step would have
  // reported the contact during Settle, before the levels were set and while both were immune.
  enemy.root->transform().SetPosition({0.6f, 0});
  Frames(1);
  // One meal gives 60 + 50 / 5 = 70. If the same contact were handled twice, both the level and
  // the kill count would come out higher.
  EXPECT_FLOAT_EQ(p.stats->level, 70);
  EXPECT_EQ(static_cast<PlayerStat*>(p.stats)->enemyKillCounter, 1);
  EXPECT_EQ(DeadBodies(), 1);
  EXPECT_TRUE(p.alive());
}

TEST_F(StatsTest, MagnetBonusFishIsIgnoredByTheEncounterRule) {
  Begin(Modes::IO);
  Fish p = testing::BarePlayer(*e);
  Fish bonus = testing::BareBonusFish(*e, {20, 0});
  Settle();
  Ready(p, 10);
  // At 500 against 10 an ordinary enemy would eat the player, so an unchanged level and no bodies
  // can only mean that the contact was ignored.
  Ready(bonus, 500);
  Touch(p, bonus);
  Touch(bonus, p);  // a fish root has no parent: the bonus fish ignores it too
  EXPECT_EQ(p.stats->level, 10);
  EXPECT_TRUE(bonus.alive());
  EXPECT_EQ(DeadBodies(), 0);
}

TEST_F(StatsTest, EatingFillsTheBoostMeterAndSendsTheEnemyElsewhere) {
  Begin(Modes::IO);
  Fish p = testing::BarePlayer(*e);
  Fish eater = testing::BareEnemy(*e, {20, 10});
  Fish prey = testing::BareEnemy(*e, {-20, 10});
  Fish victim = testing::BareEnemy(*e, {10, -10});
  Settle();
  Ready(p, 100);
  Ready(victim, 10);
  Ready(eater, 100);
  Ready(prey, 10);
  // One meal adds 0.2 to the meter. Starting at 0.3 keeps the result of 0.5 clear of both ends,
  // where a limit could hide a wrong amount.
  m.boost->SetValue(0.3f);
  Touch(p, victim);
  EXPECT_NEAR(Boost(), 0.5f, 1e-5f);

  // The eater is given a target first so that its loss can be seen: after a meal it drops the
  // chase and heads for a new point inside the generator's bounds, whose x and y hold the low and
  // high ends.
  eater.controller->target = &p.root->transform();
  Touch(eater, prey);
  EXPECT_FALSE(eater.controller->target);
  EXPECT_FALSE(eater.controller->defaultRot);
  const engine::Vec3 goal = eater.controller->targetPosition;
  EXPECT_TRUE(goal.x >= m.generator->xCoords.x && goal.x <= m.generator->xCoords.y);
  EXPECT_TRUE(goal.y >= m.generator->yCoords.x && goal.y <= m.generator->yCoords.y);
  EXPECT_NE(goal, (engine::Vec3{20, 10, 0}));
}

TEST_F(StatsTest, TapContactWithTheFocusedEnemySpeedsBothUp) {
  Begin(Modes::Tap);
  Fish p = testing::BarePlayer(*e);
  Fish enemy = testing::BareEnemy(*e, {10, 0});
  Settle();
  Ready(p, 10);
  Ready(enemy, 8);
  static_cast<EnemyStat*>(enemy.stats)->isFocus = true;
  p.controller->moveSpeed = 10;
  enemy.controller->moveSpeed = 4;
  Touch(p, enemy);
  Touch(enemy, p);
  // Each fish speeds up by a quarter once: 10 becomes 12.5 and 4 becomes 5. Both sides heard of
  // the contact, and a boost applied from each would have given 15.625 and 6.25.
  EXPECT_FLOAT_EQ(p.controller->moveSpeed, 12.5f);
  EXPECT_FLOAT_EQ(enemy.controller->moveSpeed, 5);
}

// ---- the boss -------------------------------------------------------------------------

struct Boss {
  Fish fish;
  engine::GameObject* effect;
};

// Turns a bare enemy into a boss by tag and component. This must happen before the fish's first
// frame, so call it ahead of Settle. The effect starts switched off, which makes its activation at
// the boss's death visible.
Boss MakeBoss(engine::Engine& e) {
  Boss boss{testing::BareEnemy(e, {10, 0}), nullptr};
  boss.fish.root->SetTag("Boss");
  boss.effect = e.CreateObject("BossEffect");
  boss.effect->SetActive(false);
  boss.fish.root->AddComponent<EnemyBoss>()->deathEffect = boss.effect;
  return boss;
}

TEST_F(StatsTest, BossDeathWinsTheMatchWithItsWholeLevelInAnyMode) {
  for (Modes mode : {Modes::Tap, Modes::IO}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TearDown();
    SetUp();
    Begin(mode);
    Fish p = testing::BarePlayer(*e);
    Boss boss = MakeBoss(*e);
    Settle();
    Ready(p, 80);
    // The level carries a fraction to show that it is cut, not rounded: 77.9 is stored as 77. It
    // also differs from the player's 80, so the saved menu level is seen to come from the boss.
    Ready(boss.fish, 77.9f);
    // Needed for the Tap pass, where a contact with an unfocused enemy is ignored.
    static_cast<EnemyStat*>(boss.fish.stats)->isFocus = true;
    Touch(p, boss.fish);
    Touch(boss.fish, p);
    EXPECT_TRUE(boss.effect->activeSelf());
    Seconds(3.2f);  // Tap: 0.5 s to die, then 2.5 s of real time to the results
    EXPECT_EQ(MenuManager::playerLevel, 77);
    EXPECT_TRUE(m.ui->completePanel->opened);
    EXPECT_FALSE(m.ui->completePanel->failed);
  }
}

TEST_F(StatsTest, LosingToTheBossSpeedsItUpFillsTheMeterAndFailsTheMatch) {
  Begin(Modes::Tap);
  Fish p = testing::BarePlayer(*e);
  Boss boss = MakeBoss(*e);
  Settle();
  Ready(p, 10);
  Ready(boss.fish, 50);
  auto* enemy = static_cast<EnemyStat*>(boss.fish.stats);
  enemy->isFocus = true;
  static_cast<PlayerStat*>(p.stats)->lastEnemy = enemy;
  boss.fish.controller->moveSpeed = 4;
  m.boost->SetValue(0.2f);
  // Away from the origin, so that the boss's target position can match only if it was really taken
  // from the player.
  p.root->transform().SetPosition({-2, 1});
  // One side is enough here: the player's own handling of the contact speeds up the boss, sends it
  // to the player's place and fills the meter, all before any time passes.
  Touch(p, boss.fish);
  EXPECT_FLOAT_EQ(boss.fish.controller->moveSpeed, 4 * 2.5f);
  EXPECT_EQ(boss.fish.controller->targetPosition, (engine::Vec3{-2, 1, 0}));
  EXPECT_FLOAT_EQ(Boost(), 1);
  EXPECT_EQ(SoundManager::bossEatSounds, 1);
  EXPECT_FALSE(boss.effect->activeSelf());
  // Just over the half second a Tap loser takes to die. The game over panel must then be open
  // without a free revive being offered.
  Seconds(0.6f);
  EXPECT_FALSE(p.alive());
  EXPECT_TRUE(m.ui->gameOverPanel->activeSelf());
  EXPECT_FALSE(m.ui->freeRevivePanel->activeSelf());
}

// ---- death and respawn ----------------------------------------------------------------

TEST_F(StatsTest, DeathLeavesABodyOfTheFishSizeAndMeatInTheSwordModes) {
  for (Modes mode : {Modes::IO, Modes::Sword, Modes::UnlimitedSword}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TearDown();
    SetUp();
    Begin(mode);
    Fish f = testing::BareEnemy(*e, {4, -2});
    Settle();
    // Level 1500 gives a scale of 0.9 + 0.5 = 1.4, so a body left at the template's own size would
    // not pass for a copy of the fish's.
    f.stats->SetLevel(1500);
    f.stats->Death();
    f.stats->Death();  // a second call before the respawn changes nothing
    ASSERT_EQ(DeadBodies(), 1);
    engine::GameObject* body = nullptr;
    for (auto& r : e->roots())
      if (r->name() == "DeadBody") body = r.get();
    EXPECT_EQ(body->transform().position(), (engine::Vec3{4, -2, 0}));
    EXPECT_EQ(body->transform().localScale(), f.root->transform().localScale());
    EXPECT_EQ(testing::CountInPlay(*e, "Meat"), IsSwordMode(mode) ? 4 : 0);
  }
}

// A body kept from one death and shown for the next goes through the frames a fresh copy goes
// through (dissolving in, fading out, gone where the copy is destroyed), and showing it, with
// the fish's own return, allocates nothing.
TEST_F(StatsTest, AKeptDeadBodyReplaysAFreshOnesFramesWithoutAllocating) {
  Begin(Modes::UnlimitedIO);
  Fish f = testing::BareEnemy(*e, {4, -2});
  Settle();
  m.manager->deadBody = DeadBodyTemplate();  // after the match start: no bodies built ahead
  struct Frame {
    float cutoff, alpha;
    bool shown;
    // The comparison is exact, with no tolerance: a reused body has to repeat the very same float
    // values, so state left over from its first life would show as a difference.
    bool operator==(const Frame&) const = default;
  };
  // The body of one death, frame by frame until well after it has faded.
  constexpr int kFramesOfLife = 300;
  // Kills the fish and records its body before each step, so the first entry is the body as
  // placed. The measured span also covers the fish's respawn. The run is long enough for the fish
  // to be back and the body gone before the next call, which the second death depends on.
  auto life = [&](std::vector<Frame>& frames, std::uint64_t& allocations) {
    // Space is reserved before the counter is read, so the growth of the vector is not charged to
    // the death.
    frames.reserve(kFramesOfLife);
    const std::uint64_t before = engine::AllocationCount();
    f.stats->Death();
    engine::GameObject* body = nullptr;
    // A kept body stays among the roots while switched off, so the name alone is not enough to
    // find the one now on show.
    for (auto& r : e->roots())
      if (r->name() == "DeadBody" && r->activeSelf()) body = r.get();
    for (int i = 0; i < kFramesOfLife && body; ++i) {
      const auto* sr = body->GetComponent<engine::SpriteRenderer>();
      frames.push_back({sr->GetFloat("_Cutoff"), sr->color.a, body->activeInHierarchy()});
      e->Step(kFrame);
    }
    allocations = engine::AllocationCount() - before;
    return body;
  };
  std::vector<Frame> fresh, kept;
  std::uint64_t freshAllocations = 0, keptAllocations = 0;
  engine::GameObject* first = life(fresh, freshAllocations);
  engine::GameObject* second = life(kept, keptAllocations);
  ASSERT_NE(first, nullptr);
  // The same address and a count of one prove that the body was reused. Equal frames alone could
  // also come from a new copy.
  EXPECT_EQ(second, first);
  EXPECT_EQ(DeadBodies(), 1);
  ASSERT_EQ(fresh.size(), static_cast<std::size_t>(kFramesOfLife));
  EXPECT_TRUE(fresh == kept);
  // The frames are those of a whole life: dissolved in, faded out, then gone.
  EXPECT_EQ(fresh.front().cutoff, 1);
  EXPECT_LE(fresh[100].cutoff, 0);
  EXPECT_LT(fresh[150].alpha, 1);
  EXPECT_FALSE(fresh.back().shown);
  EXPECT_GT(freshAllocations, 0u);
  if (!engine::AllocationCountSeesMalloc()) {
    EXPECT_EQ(keptAllocations, 0u);
  }
}

// Eaten meat is kept and placed again for a later death as a fresh piece: the template's
// sprite until its Start draws a cut, a push, a place in the physics world, and no allocation.
TEST_F(StatsTest, EatenMeatComesBackForTheNextDeathAsAFreshPiece) {
  Begin(Modes::Sword);
  Settle();
  const engine::Template meat = MeatTemplate();
  engine::GameObject* first = MeatPool::Place(*e, meat, {2, 2, 0}, {});
  ASSERT_NE(first, nullptr);
  auto* sprite = first->GetComponent<engine::SpriteRenderer>();
  // Remembered before the first frame, because Start replaces the sprite with a random cut. The
  // reuse below must begin from this one again.
  const engine::Sprite made = sprite->sprite;
  Frames(3);
  ASSERT_NE(sprite->sprite, made) << "its Start drew a cut";

  first->SetActive(false);  // eaten
  ASSERT_TRUE(MeatPool::Return(*first));
  engine::GameObject* stranger = e->CreateObject("Meat");
  // Same name and switched off, just like an eaten piece, so the refusal can only be due to its
  // not having come from the pool.
  stranger->SetActive(false);
  EXPECT_FALSE(MeatPool::Return(*stranger)) << "not one of the pool's";

  // The counter is read directly around Place, with the checks kept outside, so that nothing else
  // enters the count.
  const std::uint64_t before = engine::AllocationCount();
  engine::GameObject* again = MeatPool::Place(*e, meat, {-3, 1, 0}, {});
  const std::uint64_t placing = engine::AllocationCount() - before;
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(sprite->sprite, made);
  Frames(1);
  EXPECT_NE(sprite->sprite, made);
  const engine::Vec3 at = again->transform().position();
  EXPECT_NE(at, (engine::Vec3{-3, 1, 0})) << "pushed on its way";
  EXPECT_LT(engine::Vec3::Distance(at, {-3, 1, 0}), 1);
  // Asks the physics world rather than the object: the piece's collider must be found at its new
  // position, not merely exist on an active object.
  EXPECT_EQ(e->physics().OverlapPoint(at.xy()), again->GetComponent<engine::Collider2D>());
  // Another death with every kept piece in play builds a new one.
  EXPECT_NE(MeatPool::Place(*e, meat, {0, 0, 0}, {}), first);
  if (!engine::AllocationCountSeesMalloc()) {
    EXPECT_EQ(placing, 0u);
  }
}

// Bodies built ahead at the match start serve the deaths; a template that does not fade its
// bodies away keeps none, and each death makes its own as before.
TEST_F(StatsTest, DeadBodiesBuiltAheadServeDeathsOnlyForFadingTemplates) {
  for (bool fading : {true, false}) {
    SCOPED_TRACE(fading);
    if (!fading) {  // a new match
      TearDown();
      SetUp();
    }
    Begin(Modes::UnlimitedIO);
    // The template has to be in place before the match's first frames, in which the bodies are
    // built ahead. The match's own template does not fade, so the other pass leaves it alone.
    if (fading) m.manager->deadBody = DeadBodyTemplate();
    Fish f = testing::BareEnemy(*e, {4, -2});
    Settle();
    const int ahead = DeadBodies();
    EXPECT_EQ(ahead, fading ? 16 : 0);
    f.stats->Death();
    // With a fading template the death takes one of the 16 bodies and the total stays at 16.
    // Otherwise the total goes from 0 to 1.
    EXPECT_EQ(DeadBodies(), fading ? ahead : 1);
    int shown = 0;
    for (auto& r : e->roots()) shown += r->name() == "DeadBody" && r->activeSelf();
    EXPECT_EQ(shown, 1);
  }
}

// Two engines in one process (an app relaunched in it, or tests): a kept body or piece of one
// is never placed in the other, where it would be shown by the wrong world and scene.
TEST_F(StatsTest, PoolsPlaceOnlyWhatBelongsToTheEngineThatAsks) {
  Begin(Modes::Sword);
  Settle();
  const engine::Template body = DeadBodyTemplate();
  const engine::Template meat = MeatTemplate();
  // Gives each pool something to hand out for the first engine. With empty pools the second engine
  // would get new objects anyway and the test would show nothing.
  DeadBodyPool::Reserve(*e, body, 1);
  engine::GameObject* piece = MeatPool::Place(*e, meat, {2, 2, 0}, {});
  ASSERT_NE(piece, nullptr);
  piece->SetActive(false);
  ASSERT_TRUE(MeatPool::Return(*piece));

  engine::Engine other;
  engine::GameObject* otherBody = DeadBodyPool::Place(other, body, {}, {}, {1, 1, 1});
  engine::GameObject* otherPiece = MeatPool::Place(other, meat, {}, {});
  ASSERT_NE(otherBody, nullptr);
  ASSERT_NE(otherPiece, nullptr);
  EXPECT_EQ(&otherBody->engine(), &other);
  EXPECT_EQ(&otherPiece->engine(), &other);
  // The second engine's requests must not have disturbed the pool for the first one either.
  EXPECT_EQ(&DeadBodyPool::Place(*e, body, {}, {}, {1, 1, 1})->engine(), e.get());
}

TEST_F(StatsTest, PlayerDeathStopsTheFishAndHandsOverToTheMatchManager) {
  Begin(Modes::IO);
  Fish p = testing::BarePlayer(*e);
  Settle();
  p.controller->inputMagnitude = 1;
  p.stats->Death();
  EXPECT_FALSE(p.alive());
  EXPECT_EQ(p.controller->inputMagnitude, 0);
  EXPECT_FALSE(m.ui->hudPanel->activeSelf());
  EXPECT_TRUE(m.ui->freeRevivePanel->activeSelf());
  // A second death would go on to the next revive offer, so the closed charm panel shows that the
  // call had no effect.
  p.stats->Death();
  EXPECT_FALSE(m.ui->charmRevivePanel->activeSelf()) << "a dead player cannot die again";
}

TEST_F(StatsTest, TapEnemyDeathRemovesItOnce) {
  Begin(Modes::Tap);
  Fish f = testing::BareEnemy(*e);
  Settle();
  engine::Ref<engine::GameObject> root(f.root);
  f.stats->Death();
  // The destroyed root lives until the end of the frame, so a second call can still reach the fish
  // within it. It must not leave a second body.
  f.stats->Death();
  EXPECT_TRUE(root);  // at the end of the frame
  Frames(1);
  EXPECT_FALSE(root);
  EXPECT_EQ(DeadBodies(), 1);
}

TEST_F(StatsTest, RespawnDrawsAroundThePlayerAndRedrawsPastAHundredThousand) {
  for (float playerLevel : {100.0f, 1e6f}) {
    SCOPED_TRACE(playerLevel);
    TearDown();
    SetUp();
    Begin(Modes::IO);
    Fish p = testing::BarePlayer(*e);
    Fish f = testing::BareEnemy(*e, {10, 0});
    Settle();
    m.camera->orthographicSize = 0.01f;  // every point is off screen: one placement draw
    p.stats->SetLevel(playerLevel);
    f.stats->Death();
    // This is a copy of the generator, so drawing from it predicts the next values without using
    // them up. It has to be taken after Death, or draws made there would shift the sequence.
    engine::Random draws = e->random();  // the draws LateData will make
    float expected = playerLevel * draws.Range(0.5f, 1.5f);
    // At player level 100 the first draw gives 50 to 150 and stands. At 1e6 even the lowest
    // result, 500000, is over the limit, so the narrower second draw decides.
    if (expected > 100000) expected = playerLevel * draws.Range(0.95f, 1.35f);
    // The two waits bracket the respawn delay: nothing has changed after 0.08 s, and by 0.14 s the
    // fish is back with its new level.
    Seconds(0.08f);
    EXPECT_NE(f.stats->level, expected);
    Seconds(0.06f);
    EXPECT_FLOAT_EQ(f.stats->level, expected);
    EXPECT_TRUE(f.alive());
    EXPECT_NE(f.root->transform().position(), (engine::Vec3{10, 0, 0}));
  }
}

TEST_F(StatsTest, RespawnWaitsForAnOffScreenPlaceInsteadOfComingBackWhereItDied) {
  Begin(Modes::IO);
  Fish f = testing::BareEnemy(*e, {1, 1});
  Settle();
  m.camera->orthographicSize = 1000;  // the whole arena is on screen
  f.stats->Death();
  // Well past the usual respawn delay, so the fish is held back by the lack of an off-screen place
  // and not by the timer.
  Seconds(0.5f);
  EXPECT_FALSE(f.alive());
  EXPECT_EQ(f.root->transform().position(), (engine::Vec3{1, 1, 0}));
  m.camera->orthographicSize = 5;
  Frames(2);
  EXPECT_TRUE(f.alive());
  EXPECT_NE(f.root->transform().position(), (engine::Vec3{1, 1, 0}));
}

TEST_F(StatsTest, SwordModeRespawnRaisesTheSwordByOneToThreeLevels) {
  Begin(Modes::Sword);
  Fish f = testing::BareEnemy(*e);
  Settle();
  // The pointer is kept across the death because the sword stays with the fish: the respawn raises
  // the same one instead of handing out another.
  Sword* sword = f.stats->currentSword.get();
  ASSERT_NE(sword, nullptr);
  f.stats->Death();
  Seconds(0.2f);
  EXPECT_GE(sword->currentLevel, 1);
  EXPECT_LE(sword->currentLevel, 3);
  // Each sword level adds 5 percent to the size, so level 3 gives a scale of 1.15.
  EXPECT_FLOAT_EQ(sword->transform().localScale().x, 1 + 0.05f * sword->currentLevel);
}

TEST_F(StatsTest, StrangeMenuLevelsPlayOnWithoutFaults) {
  // A damaged or edited profile can hand any int to the match.
  for (int menuLevel : {-1000000, 0, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(menuLevel);
    TearDown();
    SetUp();
    Begin(Modes::Sword, menuLevel);
    Fish p = testing::BarePlayer(*e);
    std::vector<Fish> enemies;
    // The fish stand 1.5 apart near the origin, so that real contacts between them are likely
    // during the run.
    for (int i = 0; i < 4; ++i) enemies.push_back(testing::BareEnemy(*e, {1.5f * i - 2, 0.3f}));
    Settle();
    // The first input starts the countdown of the player's immunity, so it lapses within the four
    // seconds played and the extreme levels take part in encounters.
    e->input().SetKey(engine::Key::Right, true);
    for (int i = 0; i < 4; ++i) enemies[i].stats->Death();
    Seconds(4);
    EXPECT_FALSE(std::isnan(p.stats->level));
    for (const Fish& f : enemies) {
      EXPECT_TRUE(f.alive());
      EXPECT_FALSE(std::isnan(f.stats->level));
      EXPECT_GE(f.root->transform().localScale().x, 0);
      EXPECT_LE(f.root->transform().localScale().x, 2);
    }
  }
}

// ---- kill counting --------------------------------------------------------------------

TEST_F(StatsTest, MultiKillNoticesFollowTheStreakAndClearThreeSecondsAfterTheLastKill) {
  Begin(Modes::IO);
  Fish p = testing::BarePlayer(*e);
  Settle();
  auto* player = static_cast<PlayerStat*>(p.stats);
  // Gives one digit per notice in child order, so "010" means that only the second is on.
  // Comparing the whole string also catches an older notice that was left showing.
  auto shown = [&] {
    std::string s;
    for (auto& c : m.notifications->children()) s += c->activeSelf() ? '1' : '0';
    return s;
  };
  player->EnemyKillCounter();  // 0 s
  EXPECT_EQ(shown(), "000");
  Seconds(1);
  player->EnemyKillCounter();  // 1 s
  EXPECT_EQ(shown(), "100");
  Seconds(1.5f);
  player->EnemyKillCounter();  // 2.5 s
  EXPECT_EQ(shown(), "010");
  // Now 5.4 s after the first kill but 2.9 s after the third. The streak is still alive because
  // each kill starts the three seconds anew.
  Seconds(2.9f);
  EXPECT_EQ(shown(), "010");
  EXPECT_EQ(player->multiKillCounter, 3);
  Seconds(0.2f);  // 5.6 s
  EXPECT_EQ(shown(), "000");
  EXPECT_EQ(player->multiKillCounter, 0);

  player->EnemyKillCounter();
  EXPECT_EQ(player->multiKillCounter, 1);
  // Three more kills make a streak of four, which shows the third and last notice.
  for (int i = 0; i < 3; ++i) player->EnemyKillCounter();
  EXPECT_EQ(shown(), "001");
  player->EnemyKillCounter();  // a streak longer than the notices shows none
  EXPECT_EQ(shown(), "000");
  // The total over both streaks, 3 + 1 + 3 + 1. Unlike multiKillCounter it is not cleared when a
  // streak ends.
  EXPECT_EQ(player->enemyKillCounter, 8);
}

TEST_F(StatsTest, ThePlayerDeathEndsTheStreak) {
  Begin(Modes::IO);
  Fish p = testing::BarePlayer(*e);
  Settle();
  auto* player = static_cast<PlayerStat*>(p.stats);
  player->EnemyKillCounter();
  player->EnemyKillCounter();
  ASSERT_TRUE(m.notifications->children()[0]->activeSelf());
  p.stats->Death();
  EXPECT_FALSE(m.notifications->children()[0]->activeSelf());
  // The streak's three seconds run out while the player is dead, so this also covers a leftover
  // timer that could disturb the streak begun after the return.
  Seconds(10);
  p.root->SetActive(true);
  player->EnemyKillCounter();
  // The kill after the return opens a new streak at 1, while the total carries on from the two
  // kills before the death.
  EXPECT_EQ(player->multiKillCounter, 1);
  EXPECT_EQ(player->enemyKillCounter, 3);
}

}  // namespace
}  // namespace deepfin
