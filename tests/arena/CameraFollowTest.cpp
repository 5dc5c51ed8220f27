/*
 * These tests step a small match frame by frame and check where the camera goes and how large its
 * view becomes. In Sword mode it centres on the player and sizes by the player's scale; in Tap
 * mode it trails a target sideways and sizes by the column reached. Setting `starting` before
 * ChangeTarget turns that call into a preview, which grows the view, rests on the boss and then
 * hands back to the player. Begin must run before the objects of a test are made.
 */
#include "arena/CameraFollow.h"

#include <gtest/gtest.h>

#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

class CameraFollowTest : public testing::EngineFixture {
 protected:
  // A match of `mode` whose camera stands at `at` with size `size` and carries the follow.
  void Begin(Modes mode, engine::Vec3 at = {0, 0, -10}, float size = 2.5f) {
    // The mode is chosen before the match is built, and the follow is added last, when the camera
    // already has its size and place.
    MenuManager::modeSelected = mode;
    testing::InstallCatalogue(*e);
    m = testing::MakeMatch(*e);
    m.camera->orthographicSize = size;
    m.camera->transform().SetPosition(at);
    follow = m.camera->gameObject().AddComponent<CameraFollow>();
  }
  engine::GameObject* Thing(const char* name, engine::Vec3 at) {
    engine::GameObject* o = e->CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  float Size() const { return m.camera->orthographicSize; }
  engine::Vec3 Position() const { return m.camera->transform().position(); }

  testing::Match m;
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, ArenaCameraCentresOnThePlayerAndSizesByItsScaleWithinBaseAndMax) {
  // The rows fit 2.5 x scale x factor: 2.5 x 1 x 3 gives 7.5 and 2.5 x 2 x 3 gives 15. The first
  // row would be 1.25 and is raised to 2.5; the last would be 50 and is held at 20.
  struct Case {
    float scale, factor, size;
  } cases[] = {
      {0.5f, 1, 2.5f},  // smaller than baseSize: baseSize
      {1, 3, 7.5f},
      {2, 3, 15},
      {2, 10, 20},  // maxSize
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Each row starts from a fresh engine, so pointers from the row before must not be used after
    // this.
    TearDown();
    SetUp();
    Begin(Modes::Sword);
    engine::GameObject* player = Thing("Player", {3, 4, 0});
    player->SetTag("Player");
    player->transform().SetLocalScale({c.scale, c.scale, 1});
    follow->playerSizeFactor = c.factor;
    Seconds(0.2f);
    // The test never assigns a target here; the follow has found the tagged player by itself
    // within the 0.2 s.
    ASSERT_EQ(follow->target.get(), &player->transform());
    EXPECT_FLOAT_EQ(follow->currentSize, c.size);
    EXPECT_EQ(Position(), (engine::Vec3{3, 4, -10}));
    player->transform().SetPosition({7, -2, 0});
    Frames(1);
    EXPECT_EQ(Position(), (engine::Vec3{7, -2, -10}));
    // currentSize is the goal and is right early on, while the camera's own size needs time to
    // approach it.
    Seconds(6);
    EXPECT_NEAR(Size(), c.size, 0.01f);
  }
}

TEST_F(CameraFollowTest, TapSizeGrowsWithTheColumnsReachedWithinMinAndMax) {
  // The rows fit 2.5 + column x factor: 2.5 + 3 x 1 gives 5.5. A column of 30 would give 32.5 and
  // is held at 20; a factor of -2 would give 0.5 and is raised to 2.
  struct Case {
    int column;
    float factor, size;
  } cases[] = {
      {1, 1, 3.5f},
      {3, 1, 5.5f},
      {30, 1, 20},  // maxSize
      {1, -2, 2},   // minSize
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TearDown();
    SetUp();
    Begin(Modes::Tap, {-72, 10, -10});
    follow->columnSizeFactor = c.factor;
    PlayerStat::currentColumnNum = c.column;
    follow->ChangeTarget(Thing("Fish", {-76, 10, 0})->transform());
    EXPECT_EQ(follow->offset, (engine::Vec3{4, 0, -1}));
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(follow->currentSize, c.size);
    Seconds(8);
    EXPECT_NEAR(Size(), c.size, 0.01f);
  }
}

TEST_F(CameraFollowTest, TapCameraClosesOnTheTargetSidewaysAndNeverChangesItsHeight) {
  Begin(Modes::Tap, {-72, 10, -10});
  engine::GameObject* fish = Thing("Fish", {-76, 10, 0});
  follow->ChangeTarget(fish->transform());
  fish->transform().SetPosition({-40, 30, 0});
  Frames(3);  // the starting height is read 0.1 s in; until then the camera holds still
  EXPECT_EQ(Position(), (engine::Vec3{-72, 10, -10}));
  float lastX = Position().x;
  for (int i = 0; i < 200; ++i) {
    // The target jumps between heights 60 and -25 on every frame, so any vertical following would
    // show at once, while its x stays fixed and the camera may only move towards it.
    fish->transform().SetPosition({-40, i % 2 ? -25.0f : 60.0f, 0});
    Frames(1);
    ASSERT_FLOAT_EQ(Position().y, 10) << "frame " << i;
    ASSERT_GE(Position().x, lastX);
    lastX = Position().x;
  }
  // The x is the target's -40 plus the offset's 4. The z is the camera's starting -10 plus the
  // offset's -1, not the target's 0 plus -1.
  EXPECT_NEAR(Position().x, -36, 0.01f);
  EXPECT_NEAR(Position().z, -11, 0.01f);
}

TEST_F(CameraFollowTest, PreviewGrowsToTheGridPausesOnTheBossAndReturnsToThePlayer) {
  // With the stored value 0, the end of the preview shows the hint and allows touch; with 1, the
  // hint stays hidden and touch stays off.
  for (int levelsTut : {0, 1}) {
    SCOPED_TRACE(levelsTut);
    TearDown();
    SetUp();
    store().SetInt("LevelsTut", levelsTut);
    Begin(Modes::Tap, {-72, 10, -10});
    testing::Fish p = testing::BarePlayer(*e, {-76, 10, 0});
    engine::GameObject* hint = e->CreateObject("LevelsTut1", m.ui->hudPanel.get());
    hint->SetActive(false);
    m.ui->levelsTut_1 = hint;
    engine::GameObject* boss = Thing("Boss", {0, 10, 0});
    Seconds(0.2f);
    auto* pc = static_cast<PlayerController*>(p.controller);
    pc->allowTouch = false;

    // Must be set before ChangeTarget, which otherwise just follows the new target, as in the
    // tests above.
    follow->starting = true;
    PlayerStat::currentColumnNum = 3;
    follow->ChangeTarget(boss->transform());
    EXPECT_EQ(follow->target.get(), &boss->transform());
    EXPECT_EQ(follow->offset, (engine::Vec3{-8, 0, -1}));
    EXPECT_FLOAT_EQ(follow->currentSize, 5.5f);

    int grown = -1;  // the frame the size reached the grid's size
    for (int i = 0; i < 200 && grown < 0; ++i) {
      Frames(1);
      ASSERT_TRUE(follow->starting);
      if (Size() >= 5.5f) grown = i;
    }
    ASSERT_GE(grown, 0);
    // The last growth step may pass the goal, but by less than 0.2.
    EXPECT_LT(Size(), 5.5f + 0.2f);
    // Stops two frames short of the one-second pause to show that it is still running; the three
    // frames after these checks carry it past the end.
    Seconds(1 - 2 * kFrame);  // lastBossPause
    EXPECT_TRUE(follow->starting);
    EXPECT_EQ(follow->target.get(), &boss->transform());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_NEAR(Position().x, -8, 0.5f);

    Frames(3);
    EXPECT_FALSE(follow->starting);
    // The preview's column 3 goes back to 1, which is why the size settles at 2.5 + 1 = 3.5 below.
    EXPECT_EQ(PlayerStat::currentColumnNum, 1);
    EXPECT_EQ(follow->target.get(), &p.root->transform());
    // The offset is 4 again although the camera still stands near x = -8, so it is not measured
    // from the camera's place at that moment.
    EXPECT_EQ(follow->offset, (engine::Vec3{4, 0, -1}));
    EXPECT_EQ(hint->activeSelf(), levelsTut == 0);
    EXPECT_EQ(pc->allowTouch, levelsTut == 0);
    Seconds(8);
    EXPECT_NEAR(Size(), 3.5f, 0.01f);
    EXPECT_NEAR(Position().x, -72, 0.01f);
  }
}

TEST_F(CameraFollowTest, PreviewWithoutAGrowthSpeedTakesTheGridSizeAtOnceAndStillEnds) {
  Begin(Modes::Tap, {-72, 10, -10});
  testing::Fish p = testing::BarePlayer(*e, {-76, 10, 0});
  engine::GameObject* boss = Thing("Boss", {0, 10, 0});
  Seconds(0.2f);
  follow->camSizeSpeed = 0;
  follow->starting = true;
  PlayerStat::currentColumnNum = 4;
  follow->ChangeTarget(boss->transform());
  // With no growth speed a gradual change would never arrive, so the size is 2.5 + 4 = 6.5 right
  // after the call.
  EXPECT_FLOAT_EQ(Size(), 6.5f);
  // A second call while the preview runs starts it over instead of running two.
  Seconds(0.5f);
  follow->ChangeTarget(boss->transform());
  EXPECT_EQ(follow->RunningSequenceCount(), 1u);
  // Now 1.4 s after the first call but 0.9 s after the second: a pause still counted from the
  // first would have ended. The next 0.2 s passes the second one's full second.
  Seconds(0.9f);
  EXPECT_TRUE(follow->starting);
  Seconds(0.2f);
  EXPECT_FALSE(follow->starting);
  EXPECT_EQ(follow->target.get(), &p.root->transform());
}

}  // namespace
}  // namespace deepfin
