// Enemy behaviour: the difficulty factor, the prey search and its candidates, the chase, the
// boost decisions, wandering, the boss and the Tap grid.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "arena/EnemyController.h"
#include "arena/EnemyGenerator.h"
#include "arena/Layers.h"
#include "arena/Stats.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "menu/MenuManager.h"
#include "scenes/Catalogue.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/FishHelpers.h"

namespace deepfin {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// The mode is a static, so it is set here to give each test IO unless it picks another.
// RegisterCatalogue answers with an empty string on success, and any other text stops the test and
// is printed.
class EnemyControllerTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    MenuManager::modeSelected = Modes::IO;
    ASSERT_EQ(RegisterCatalogue(*e), "");
  }
  // An enemy past its first frame at `level`, standing still, its next search due next frame.
  EnemyController* Hunter(Vec3 at, float level) {
    // The frame comes first, so the level, the stop and the short countdown are written to an
    // enemy that has already started. Standing still keeps the distances to the prey exactly as
    // each test places them.
    EnemyController* ec = testing::MakeEnemy(*e, at);
    Frames(1);
    ec->GetComponent<Stats>()->SetLevel(level);
    ec->move = false;
    SearchNextFrame(ec);
    return ec;
  }
  // 0.001 s is less than one 0.02 s step, so the next step uses the countdown up.
  static void SearchNextFrame(EnemyController* ec) { ec->currentDetectTimer = 0.001f; }
  // The colliders a search from `ec` sees, in the query's order.
  std::vector<engine::Collider2D*> QueryOrder(EnemyController* ec) {
    // Room for 32 hits, well beyond the ten a search looks at, so tests can see what lies past
    // that cut. Only the first n slots are filled, and only those are returned.
    std::array<engine::Collider2D*, 32> all{};
    int n = e->physics().OverlapCircle(ec->transform().position().xy(),
                                       ec->transform().localScale().x * ec->currentDetectRadius,
                                       std::span(all), ec->detectionLayer);
    return {all.begin(), all.begin() + n};
  }
  // Null when there is no chase, so a test can compare it directly with the expected prey or with
  // nullptr.
  static Stats* TargetOf(EnemyController* ec) {
    return ec->target ? ec->target->gameObject().GetComponent<Stats>() : nullptr;
  }
};

TEST_F(EnemyControllerTest, TheDifficultyScalesTheWorkingValuesAtEachActivation) {
  struct Case {
    DifficulltyLevel level;
    float radius, timer, interest, boost;
  };
  const std::vector<Case> cases = {
      {DifficulltyLevel::Easy, 40, 6, 3, 0.2f},
      {DifficulltyLevel::Medium, 80, 3, 6, 0.4f},
      {DifficulltyLevel::VeryHard, 160, 1.5f, 12, 0.8f},
  };
  EnemyController* ec = testing::MakeEnemy(*e);
  for (const Case& c : cases) {
    MenuManager::difficulltyLevel = c.level;
    // The working values are computed on activation, so a new difficulty shows only after
    // switching the fish off and on. Relative to Easy the factor is 2 at Medium and 4 at VeryHard:
    // radius, interest and boost are multiplied (40 x 4 = 160) and the search interval is divided
    // (6 / 4 = 1.5).
    ec->gameObject().SetActive(false);
    ec->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(ec->currentDetectRadius, c.radius);
    EXPECT_FLOAT_EQ(ec->currentDetectTimer, c.timer);
    EXPECT_FLOAT_EQ(ec->currentInterestTimer, c.interest);
    EXPECT_FLOAT_EQ(ec->currentBoostProbability, c.boost);
  }
}

TEST_F(EnemyControllerTest, ASearchRunsOnlyWhenItsCountdownOfPhysicsStepsRunsOut) {
  EnemyController* ec = Hunter({0, 0, 0}, 50);
  Stats* prey = testing::MakePrey(*e, {5, 0, 0}, 10);
  // Activation replaces the 0.001 s that Hunter left with the full Easy countdown.
  ec->gameObject().SetActive(false);
  ec->gameObject().SetActive(true);  // Easy: every 6 s, 0.02 s per frame
  ec->move = false;
  // 295 frames are 5.9 s, just short of the 6 s countdown; ten more reach 6.1 s.
  Frames(295);
  EXPECT_EQ(TargetOf(ec), nullptr);
  Frames(10);
  EXPECT_EQ(TargetOf(ec), prey);
}

TEST_F(EnemyControllerTest, BiggerFishAreNoPreyInIOButAreInSword) {
  for (Modes mode : {Modes::IO, Modes::UnlimitedIO, Modes::Sword, Modes::UnlimitedSword}) {
    SCOPED_TRACE(static_cast<int>(mode));
    MenuManager::modeSelected = mode;
    EnemyController* ec = Hunter({0, 0, 0}, 50);
    // Level 60 against the hunter's 50, and alone in reach, so in the IO modes nothing may be
    // chosen.
    Stats* bigger = testing::MakePrey(*e, {3, 0, 0}, 60);
    Frames(1);
    EXPECT_EQ(TargetOf(ec), IsSwordMode(mode) ? bigger : nullptr);
    // Equal level counts as prey. It lies 6 away against 3 for the bigger fish, so IO must skip
    // the nearer one while Sword still takes it.
    Stats* equal = testing::MakePrey(*e, {0, 6, 0}, 50);
    // A running chase blocks searching, so the target is cleared before a new search is asked for.
    ec->target = nullptr;
    SearchNextFrame(ec);
    Frames(1);
    EXPECT_EQ(TargetOf(ec), IsSwordMode(mode) ? bigger : equal) << "nearest allowed fish";
    // The engine is not rebuilt between modes; fish left behind would be candidates in the next
    // round.
    for (GameObject* o : {&ec->gameObject(), &bigger->gameObject(), &equal->gameObject()})
      e->DestroyImmediate(o);
  }
}

TEST_F(EnemyControllerTest, ImmuneFishAndItselfAreNeverChosen) {
  EnemyController* ec = Hunter({0, 0, 0}, 50);
  // The immune fish is the nearer one, 2 against 8, so choosing the other shows that immunity and
  // not distance decided.
  Stats* shielded = testing::MakePrey(*e, {2, 0, 0}, 10);
  shielded->immune = true;
  Stats* open = testing::MakePrey(*e, {8, 0, 0}, 10);
  Frames(1);
  EXPECT_EQ(TargetOf(ec), open);
  open->immune = true;
  ec->target = nullptr;
  SearchNextFrame(ec);
  Frames(1);
  // With both prey immune, a search that accepted the hunter itself would show up here.
  EXPECT_EQ(TargetOf(ec), nullptr);
  EXPECT_EQ(ec->closestEnemy, nullptr);
}

TEST_F(EnemyControllerTest, OfTwoEquallyNearFishTheFirstFoundIsChased) {
  EnemyController* ec = Hunter({0, 0, 0}, 50);
  testing::MakePrey(*e, {0, 4, 0}, 10);
  testing::MakePrey(*e, {0, -4, 0}, 10);
  Frames(1);
  std::vector<engine::Collider2D*> order = QueryOrder(ec);
  Stats* first = nullptr;
  // The query can also return the hunter's own collider, so the expected fish is the first hit
  // that belongs to another one. Both prey are exactly 4 away, which leaves the order as the only
  // tie-break.
  for (engine::Collider2D* c : order)
    if (Stats* s = c->GetComponentInParent<Stats>(); s && s != ec->GetComponent<Stats>()) {
      first = s;
      break;
    }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TargetOf(ec), first);
  EXPECT_FLOAT_EQ(ec->closestEnemyDistance, 4);
}

TEST_F(EnemyControllerTest, OnlyTheFirstTenCollidersOfTheQueryAreSeen) {
  EnemyController* ec = Hunter({0, 0, 0}, 50);
  // A long countdown holds the search back until all prey exist and their immunity is set.
  ec->currentDetectTimer = 100;
  std::vector<Stats*> prey;
  for (int i = 0; i < 14; ++i)
    prey.push_back(testing::MakePrey(*e, {2.0f + i, (i % 2) ? 3.0f : -3.0f, 0}, 10));
  Frames(1);
  std::vector<engine::Collider2D*> order = QueryOrder(ec);
  // There must be hits beyond the tenth, or an empty result would prove nothing about the cut.
  ASSERT_GE(order.size(), 12u);
  // Every fish in the first ten slots is out of reach; the eleventh is fair game.
  for (std::size_t i = 0; i < order.size(); ++i)
    if (Stats* s = order[i]->GetComponentInParent<Stats>()) s->immune = i < 10;
  SearchNextFrame(ec);
  Frames(1);
  // Prey past the tenth slot is in range, of lower level and not immune, so finding no target
  // means the search never looked at it.
  EXPECT_EQ(TargetOf(ec), nullptr);
}

TEST_F(EnemyControllerTest, NoSearchDuringAChaseWhichEndsWhenInterestRunsOut) {
  EnemyController* ec = Hunter({0, 0, 0}, 50);
  Stats* first = testing::MakePrey(*e, {10, 0, 0}, 10);
  Frames(1);
  ASSERT_EQ(TargetOf(ec), first);
  Stats* nearer = testing::MakePrey(*e, {2, 0, 0}, 10);
  // The countdown runs out during the chase without causing a switch to the nearer fish. This also
  // sets up the immediate search checked after the chase ends.
  SearchNextFrame(ec);
  Seconds(2.5f);
  EXPECT_EQ(TargetOf(ec), first);
  // Easy gives 3 s of interest, so about 0.5 s remain after 2.5 s.
  EXPECT_NEAR(ec->currentInterestTimer, 0.5f, 0.03f);
  int frames = 0;
  // The cap of 100 frames, or 2 s, keeps a chase that never ends from hanging the test.
  while (ec->target && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.5f, 0.03f) << "interest ran out";
  EXPECT_FLOAT_EQ(ec->currentInterestTimer, 3);
  Frames(1);
  EXPECT_EQ(TargetOf(ec), nearer) << "searches again at once: its countdown ran out meanwhile";
  nearer->gameObject().SetActive(false);  // eaten
  ec->move = true;
  Frames(1);
  EXPECT_EQ(ec->target, nullptr);
}

TEST_F(EnemyControllerTest, BoostDecisionsAtVeryHardAlwaysBoostAndARepeatOnlyKeepsTheFlag) {
  MenuManager::difficulltyLevel = DifficulltyLevel::VeryHard;
  EnemyController* ec = testing::MakeEnemy(*e);
  // 0.25 times the VeryHard factor of 4 is 1, so the outcome does not depend on the random draw.
  // The base values must be written before the activation that scales them.
  ec->boostProbability = 0.25f;
  ec->moveSpeed = 10;
  ec->gameObject().SetActive(false);
  ec->gameObject().SetActive(true);
  Frames(1);
  ec->move = false;
  for (int decision = 0; decision < 20; ++decision) {
    SearchNextFrame(ec);
    Frames(1);
    EXPECT_TRUE(ec->boosting);
    // The first decision lifts the speed from 10 to 12. Later ones, made while already boosting,
    // leave the flag set and the speed at 10.
    EXPECT_FLOAT_EQ(ec->currentMoveSpeed, decision == 0 ? 12 : 10) << decision;
  }
}

TEST_F(EnemyControllerTest, AWanderingEnemySwimsAlongItsBodyToRandomArenaPoints) {
  auto* generator = e->CreateObject("EnemyGenerator")->AddComponent<EnemyGenerator>();
  generator->xCoords = {-6, 6};
  generator->yCoords = {-4, 4};
  AdsManager::deviceCaliber = DeviceCaliber::lowDevice;  // no searches
  EnemyController* ec = testing::MakeEnemy(*e, {1, 1, 0});
  // The speed in use is taken from moveSpeed on activation, hence the switch off and on after
  // setting it.
  ec->moveSpeed = 5;
  ec->gameObject().SetActive(false);
  ec->gameObject().SetActive(true);
  Frames(1);  // already at its goal: picks a new one
  Vec3 goal = ec->targetPosition;
  EXPECT_NE(goal, Vec3(1, 1, 0));
  EXPECT_TRUE(goal.x >= -6 && goal.x <= 6 && goal.y >= -4 && goal.y <= 4 && goal.z == 0);
  Frames(1);  // a move asked for in a frame is made by the next frame's physics step
  for (int i = 0; i < 10; ++i) {
    Vec3 before = ec->transform().position();
    // Read before the frame, because the step follows the direction the body had when the move was
    // asked for.
    Vec3 heading = ec->gfx->right();
    Frames(1);
    Vec3 step = ec->transform().position() - before;
    // 5 units per second over a 0.02 s frame is 0.1.
    EXPECT_NEAR(step.Length(), 5 * 0.02f, 0.02f);
    // A near-zero step has no usable direction to normalise. A dot product above 0.9 allows about
    // 26 degrees between step and body.
    if (step.Length() > 1e-4f) {
      EXPECT_GT(Vec3::Dot(step.Normalized(), heading), 0.9f);
    }
  }
}

TEST_F(EnemyControllerTest, ABossActivatedAgainSearchesWithRadiusZero) {
  EnemyController* ec = testing::MakeEnemy(*e);
  // The enemy was already active before it got the tag, so the first switch off and on is its
  // first activation as a boss: the radius is still 40 and the speed goes from 4 to 10. The second
  // one brings the radius to 0.
  ec->gameObject().SetTag("Boss");
  ec->moveSpeed = 4;
  ec->gameObject().SetActive(false);
  ec->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(ec->currentDetectRadius, 40);
  EXPECT_FLOAT_EQ(ec->currentMoveSpeed, 10);
  ec->gameObject().SetActive(false);
  ec->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(ec->currentDetectRadius, 0);
  EXPECT_FLOAT_EQ(ec->currentDetectTimer, 1.5f);
  Frames(1);
  ec->move = false;
  // Weak prey only 3 away with a search due would be caught by any normal radius.
  testing::MakePrey(*e, {3, 0, 0}, 1);
  SearchNextFrame(ec);
  Frames(1);
  EXPECT_EQ(ec->target, nullptr);
}

TEST_F(EnemyControllerTest, WeakDevicesNeverSearch) {
  AdsManager::deviceCaliber = DeviceCaliber::lowDevice;
  EnemyController* ec = Hunter({0, 0, 0}, 50);
  testing::MakePrey(*e, {3, 0, 0}, 10);
  Frames(1);
  EXPECT_EQ(ec->target, nullptr);
  // The countdown is untouched, so on a low device it does not even run, rather than searching and
  // finding nothing.
  EXPECT_FLOAT_EQ(ec->currentDetectTimer, 0.001f);
}

TEST_F(EnemyControllerTest, InTapTheGridEnemyFacesLeftAndNeverMovesByItself) {
  MenuManager::modeSelected = Modes::Tap;
  EnemyController* ec = testing::MakeEnemy(*e, {3, 2, 0});
  Frames(1);
  EXPECT_FALSE(ec->enabled());
  EXPECT_FALSE(ec->animator->enabled());
  EXPECT_FALSE(ec->move);
  EXPECT_TRUE(ec->defaultRot);
  EXPECT_FALSE(ec->movingRight);
  // Turning 180 degrees around Z also puts the body upside down; the negative y scale sets it
  // upright again.
  EXPECT_LT(ec->gfx->localScale().y, 0);
  const Quat facing = ec->gfx->rotation();
  EXPECT_LT(Quat::Angle(facing, Quat::AroundZ(180)), 0.01f);
  ec->targetPosition = {-4, -4, 0};  // as the player's attack sets it
  ec->defaultRot = false;
  Frames(50);
  // Compared exactly, since even a tiny drift over these 50 frames would mean that the fish acts
  // on the target it was given.
  EXPECT_EQ(ec->transform().position(), Vec3(3, 2, 0));
  EXPECT_EQ(ec->gfx->rotation(), facing);
}

}  // namespace
}  // namespace deepfin
