// Fish movement: the flip at the vertical, the boost and its meter rule, the straight Tap
// step, and what each activation resets.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "arena/EnemyController.h"
#include "arena/PlayerController.h"
#include "arena/Stats.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "scenes/Catalogue.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/FishHelpers.h"

namespace deepfin {
namespace {

using engine::Quat;
using engine::Vec3;

// The base class on its own, with its protected steps opened for the test.
class Mover : public CharacterController {
 public:
  using CharacterController::Flip;
  using CharacterController::TapMove;
};

class CharacterControllerTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_EQ(RegisterCatalogue(*e), "");
  }
  Mover* MakeMover(Vec3 at = {}) {
    Mover* m;
    {
      engine::Engine::ConstructionScope scope(*e);
      engine::GameObject* o = e->CreateObject("fish");
      o->transform().SetPosition(at);
      m = o->AddComponent<Mover>();
      e->Instantiate(DatabaseManager::Instance()->GetFishData(0).bodyTemplate, o);
    }
    m->GetBodyData();
    return m;
  }
  // The player, published as the match's player, with a boost meter at `meter`.
  PlayerController* MakeMeteredPlayer(float meter) {
    PlayerController* pc = testing::MakePlayer(*e);
    GameManager::playerController = pc;
    auto* slider = e->CreateObject("meter")->AddComponent<engine::Slider>();
    slider->SetValue(meter);
    pc->boostSlider = slider;
    return pc;
  }
};

TEST_F(CharacterControllerTest, TheBodyIsMirroredOnlyWhileItHeadsLeft) {
  Mover* m = MakeMover();
  m->gfx->SetLocalScale({1.5f, 1.5f, 0.5f});
  struct Step {
    float heading;  // degrees about the view axis
    bool mirrored;
  };
  const std::vector<Step> steps = {
      {80, false}, {100, true}, {80, false},  {90, false},  {100, true},  {90, false}, {179, true},
      {181, true}, {260, true}, {270, false}, {280, false}, {-100, true}, {0, false},
  };
  for (const Step& s : steps) {
    m->gfx->SetRotation(Quat::AroundZ(s.heading));
    m->Flip();
    EXPECT_EQ(m->movingRight, !s.mirrored) << s.heading;
    EXPECT_EQ(m->gfx->localScale(), Vec3(1.5f, s.mirrored ? -1.5f : 1.5f, 0.5f)) << s.heading;
  }
}

// The heading the flip reads is the z of the rotation's Euler angles to the bit, for turns about
// the view axis, rotations near and at the poles of the other axes, unnormalised and degenerate
// ones: the seeded matches depend on it.
TEST(CharacterControllerHeading, IsTheEulerZOfTheRotationToTheBit) {
  std::vector<Quat> rotations;
  for (int d = -720; d <= 720; d += 7) {
    rotations.push_back(Quat::AroundZ(static_cast<float>(d) + 0.37f));
    rotations.push_back(Quat::Euler(static_cast<float>(d) * 0.25f, static_cast<float>(d) * 0.5f,
                                    static_cast<float>(d)));
    rotations.push_back(Quat::Euler(90, 0, static_cast<float>(d)));  // x at the pole
    rotations.push_back(Quat::Euler(-89.9f, 0, static_cast<float>(d)));
  }
  rotations.push_back({0, 0, 0, 1});
  rotations.push_back({0, 0, 1, 0});  // half a turn
  rotations.push_back({0, 0, -1e-8f, -1});
  rotations.push_back({0.1f, -0.2f, 3, 4});  // not normalised
  rotations.push_back({0, 0, 0, 0});         // degenerate: the identity
  rotations.push_back({std::nanf(""), 0, 0, 1});
  for (const Quat& q : rotations) {
    const float expected = q.EulerAngles().z;
    const float heading = CharacterController::HeadingDegrees(q);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(heading));
      continue;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(heading), std::bit_cast<std::uint32_t>(expected))
        << q.x << " " << q.y << " " << q.z << " " << q.w << ": " << heading << " vs " << expected;
  }
}

// The quick answer to whether a body heads left is the one its heading gives, most of all at
// the vertical, where the thousandth of a degree of slack decides; also for tilted, unnormalised
// and degenerate rotations.
TEST(CharacterControllerHeading, HeadsLeftAsItsHeadingSays) {
  auto byHeading = [](const Quat& q) {
    float z = CharacterController::HeadingDegrees(q);
    if (z > 180) z -= 360;
    return z < -90.001f || z > 90.001f;
  };
  std::vector<Quat> rotations;
  for (float around : {90.0f, -90.0f, 270.0f})
    for (int i = -3000; i <= 3000; ++i) {
      const float d = around + static_cast<float>(i) * 2e-5f;
      rotations.push_back(Quat::AroundZ(d));
      rotations.push_back(Quat::Euler(30, -40, d));
    }
  for (int d = -720; d <= 720; ++d) {
    const float a = static_cast<float>(d) * 0.5f;
    rotations.push_back(Quat::AroundZ(a));
    rotations.push_back(Quat::Euler(89.9f, 0, a));  // near the pole
    rotations.push_back(Quat::Euler(a * 0.7f, a * 1.3f, a));
    const Quat q = Quat::AroundZ(a);
    rotations.push_back({q.x * 3, q.y * 3, q.z * 3, q.w * 3});  // not normalised
    rotations.push_back({q.x * 1e-7f, q.y, q.z * 1e-7f, q.w * 1e-7f});
  }
  rotations.push_back({0, 0, 0, 0});
  rotations.push_back({0, 0, 1e-20f, -1e-20f});
  rotations.push_back({0, 0, 1e20f, 1e20f});
  rotations.push_back({std::nanf(""), 0, 0, 1});
  for (const Quat& q : rotations)
    EXPECT_EQ(CharacterController::HeadsLeft(q), byHeading(q))
        << q.x << " " << q.y << " " << q.z << " " << q.w;
}

// The rotation an enemy turns towards is the one of its Euler angles to the bit, signed zeros
// and all.
TEST(CharacterControllerHeading, RotationIsTheEulerRotationToTheBit) {
  std::vector<float> angles = {
      0.0f,         -0.0f,  180,     -180, 90,
      -90,          1e-30f, -1e-30f, 1e9f, std::numeric_limits<float>::infinity(),
      std::nanf("")};
  for (int d = -3600; d <= 3600; ++d) angles.push_back(static_cast<float>(d) * 0.1f);
  auto bits = [](const Quat& q) {
    return std::array<std::uint32_t, 4>{
        std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
        std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
  };
  for (float a : angles)
    EXPECT_EQ(bits(CharacterController::HeadingRotation(a)), bits(Quat::Euler(0, 0, a))) << a;
}

TEST_F(CharacterControllerTest, BoostSpeedsAreOneAndAHalfForThePlayerAndOnePointTwoForEnemies) {
  EnemyController* enemy = testing::MakeEnemy(*e);
  enemy->moveSpeed = 10;
  enemy->BoostSpeed();
  EXPECT_TRUE(enemy->boosting);
  EXPECT_FLOAT_EQ(enemy->currentMoveSpeed, 12);
  enemy->NormalSpeed();
  EXPECT_FALSE(enemy->boosting);
  EXPECT_FLOAT_EQ(enemy->currentMoveSpeed, 10);

  PlayerController* player = MakeMeteredPlayer(1);
  player->moveSpeed = 10;
  player->BoostSpeed();
  EXPECT_FLOAT_EQ(player->currentMoveSpeed, 15);
  player->NormalSpeed();
  EXPECT_FLOAT_EQ(player->currentMoveSpeed, 10);
}

TEST_F(CharacterControllerTest, OnDesktopThePlayersBoostNeedsAFullMeter) {
  PlayerController* player = MakeMeteredPlayer(0.99f);
  player->moveSpeed = 10;
  player->currentMoveSpeed = 10;
  player->BoostSpeed();
  EXPECT_TRUE(player->boosting);
  EXPECT_FLOAT_EQ(player->currentMoveSpeed, 10);

  e->input().SetDesktop(false);
  player->BoostSpeed();
  EXPECT_FLOAT_EQ(player->currentMoveSpeed, 15);

  e->input().SetDesktop(true);
  EnemyController* enemy = testing::MakeEnemy(*e);
  enemy->moveSpeed = 10;
  enemy->BoostSpeed();
  EXPECT_FLOAT_EQ(enemy->currentMoveSpeed, 12) << "the meter is the player's only";
}

TEST_F(CharacterControllerTest, TheTurboTrailShowsOnlyOnHighDevicesAndAlwaysHides) {
  for (DeviceCaliber device :
       {DeviceCaliber::lowDevice, DeviceCaliber::midDevice, DeviceCaliber::highDevice}) {
    AdsManager::deviceCaliber = device;
    Mover* m = MakeMover();
    engine::GameObject& turbo = *m->CurrentFishData()->turboTrail;
    m->BoostSpeed();
    EXPECT_EQ(turbo.activeSelf(), device == DeviceCaliber::highDevice);
    turbo.SetActive(true);
    m->NormalSpeed();
    EXPECT_FALSE(turbo.activeSelf());
  }
}

TEST_F(CharacterControllerTest, TapMoveStepsStraightAndStopsExactlyOnTheTarget) {
  Mover* m = MakeMover({1, 1, 0});
  m->moveSpeed = 10;
  Frames(1);  // one frame of 0.02 s: a step of at most 0.2
  m->targetPosition = {1.05f, 1, 0};
  m->TapMove();
  EXPECT_EQ(m->transform().position(), Vec3(1.05f, 1, 0));
  m->targetPosition = {1.05f, 3, 0};
  m->TapMove();
  EXPECT_NEAR(m->transform().position().y, 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(m->transform().position().x, 1.05f);
}

TEST_F(CharacterControllerTest, EachActivationResetsTheGoalAndTheSpeed) {
  Mover* m = MakeMover({2, 3, 0});
  m->moveSpeed = 7;
  m->move = false;
  m->currentMoveSpeed = 30;
  m->targetPosition = {40, 40, 0};
  m->gameObject().SetActive(false);
  m->transform().SetPosition({-5, 1, 0});
  m->gameObject().SetActive(true);
  EXPECT_TRUE(m->move);
  EXPECT_EQ(m->targetPosition, Vec3(-5, 1, 0)) << "does not swim back to an old goal";
  EXPECT_FLOAT_EQ(m->currentMoveSpeed, 7);
}

TEST_F(CharacterControllerTest, ActivationExtrasDependOnDeviceAndMode) {
  struct Case {
    DeviceCaliber device;
    Modes mode;
    bool trail;  // normal trail started
    bool loop;   // animator "loop" set 0.1 s later
  };
  const std::vector<Case> cases = {
      {DeviceCaliber::highDevice, Modes::IO, true, true},
      {DeviceCaliber::midDevice, Modes::UnlimitedIO, false, true},
      {DeviceCaliber::lowDevice, Modes::IO, false, false},
      {DeviceCaliber::highDevice, Modes::Sword, true, false},
      {DeviceCaliber::highDevice, Modes::Tap, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.device) * 10 + static_cast<int>(c.mode));
    AdsManager::deviceCaliber = c.device;
    MenuManager::modeSelected = c.mode;
    Mover* m = MakeMover();
    EXPECT_EQ(m->CurrentFishData()->normalTrail->isPlaying(), c.trail);
    Frames(4);
    EXPECT_FALSE(m->animator->GetBool("loop"));
    // Deactivated meanwhile: the delayed call still runs.
    m->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(m->animator->GetBool("loop"), c.loop);
  }
}

}  // namespace
}  // namespace deepfin
