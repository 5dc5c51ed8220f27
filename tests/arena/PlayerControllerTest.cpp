// The player's fish: dressing from the profile (with unusable selections), the Tap attack
// from the tap to the growth and the change of fish, the arena steering and boost meter, and
// the joystick.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "arena/EnemyController.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/FixedJoystick.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "arena/Sword.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "match/TimerIO.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "scenes/Catalogue.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/FishHelpers.h"

namespace deepfin {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Registers the catalogue in a fresh engine and gives the tests a HUD, a published player and ways
// to see what the fish wears. Dressing reads the profile store when the player is made, so
// selections have to be stored first.
class PlayerControllerTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // RegisterCatalogue returns an error text, and an empty one means success. A failure stops
    // SetUp before the database is used.
    ASSERT_EQ(RegisterCatalogue(*e), "");
    db = DatabaseManager::Instance();
  }

  // The arena HUD: joystick (170 canvas units wide, 150 from the left), boost meter and
  // button, IO tutorial.
  struct Hud {
    UiManager* ui;
    FixedJoystick* stick;
    engine::RectTransform* handle;
    engine::Slider* meter;
    engine::Image* button;
  };
  // Call it before StartPlayer: the player takes its joystick, and the button's colour as its full
  // colour, from this HUD at its start.
  Hud MakeHud() {
    GameObject* canvas = e->CreateObject("HUD");
    canvas->AddComponent<engine::Canvas>();
    Hud h{};
    h.ui = canvas->AddComponent<UiManager>();
    GameObject* base = e->CreateObject("Joystick", canvas);
    auto* rect = base->AddComponent<engine::RectTransform>();
    // Both anchors at the lower left corner make anchoredPosition a plain offset from that corner.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {150, 110};
    rect->sizeDelta = {170, 170};
    base->AddComponent<engine::Image>();
    h.stick = base->AddComponent<FixedJoystick>();
    GameObject* knob = e->CreateObject("Handle", base);
    h.handle = knob->AddComponent<engine::RectTransform>();
    h.handle->sizeDelta = {76, 76};
    h.stick->handle = h.handle;
    h.meter = e->CreateObject("Meter", canvas)->AddComponent<engine::Slider>();
    h.meter->SetValue(1);
    GameObject* boost = e->CreateObject("Boost", canvas);
    boost->AddComponent<engine::RectTransform>();
    h.button = boost->AddComponent<engine::Image>();
    h.button->color = {1, 0.5f, 0, 1};
    GameObject* tut = e->CreateObject("IOTut", canvas);
    // Hidden at first, so a test can tell that the player's first frame showed it.
    tut->SetActive(false);
    h.ui->joystick = h.stick;
    h.ui->boostSlider = h.meter;
    h.ui->boostBtnImg = h.button;
    h.ui->ioTut = tut;
    return h;
  }
  // A press on the joystick at `offset` base radii from its centre.
  static engine::PointerEvent At(FixedJoystick& stick, Vec2 offset) {
    // Works from the rectangle on screen, so a test need not know the canvas scale. An offset of
    // {1, 0} lands on the right edge of the base, and anything longer than 1 is a press outside
    // it.
    engine::Rect r = stick.GetComponent<engine::RectTransform>()->ScreenRect();
    Vec2 p = r.center() + offset * (r.width * 0.5f);
    return {7, p, p};
  }
  // The player published as the match's, after its first frame.
  PlayerController* StartPlayer(Vec3 at = {}) {
    // The statics are filled before the frame runs, so code that looks the player up during its
    // first frame finds this one.
    PlayerController* pc = testing::MakePlayer(*e, at);
    GameManager::playerController = pc;
    GameManager::playerStats = pc->GetComponent<PlayerStat>();
    Frames(1);
    return pc;
  }
  // Reads the id off the body actually worn, so it can be compared with fishIndex, which is only
  // the player's record of it.
  static int WornFish(PlayerController& pc) { return pc.CurrentFishData()->fishID; }
  // Names the template an object was copied from, which tells which catalogue item it is; no
  // object gives no template.
  engine::Template Of(GameObject* copy) const { return copy ? copy->sourceTemplate() : nullptr; }

  DatabaseManager* db = nullptr;
};

// ---- dressing ----------------------------------------------------------------------------

TEST_F(PlayerControllerTest, WearsTheSelectedFishAndCrownAndTheSwordWhereSwordsAreCarried) {
  // All three are stored for every mode, so the modes without a sword are shown to ignore a valid
  // selection.
  store().SetInt("Fish", 3);
  store().SetInt("Crown", 2);
  store().SetInt("Sword", 4);
  for (Modes mode : {Modes::IO, Modes::Tap, Modes::Sword, Modes::UnlimitedSword}) {
    SCOPED_TRACE(static_cast<int>(mode));
    MenuManager::modeSelected = mode;
    // No frame runs before the checks, so the fish has to be fully dressed as soon as it is made.
    PlayerController* pc = testing::MakePlayer(*e);
    EXPECT_EQ(WornFish(*pc), 3);
    EXPECT_EQ(pc->fishIndex, 3);
    FishData* body = pc->CurrentFishData();
    ASSERT_NE(pc->WornCrown(), nullptr);
    EXPECT_EQ(Of(pc->WornCrown()), db->GetCrown(2));
    EXPECT_EQ(pc->WornCrown()->transform().parent(), body->crownPosition.get());
    if (IsSwordMode(mode)) {
      ASSERT_NE(pc->WornSword(), nullptr);
      EXPECT_EQ(Of(&pc->WornSword()->gameObject()), db->GetSword(4));
      EXPECT_EQ(pc->WornSword()->transform().parent(), body->swordPosition.get());
    } else {
      EXPECT_EQ(pc->WornSword(), nullptr);
    }
  }
}

TEST_F(PlayerControllerTest, AnUnusableSelectionWearsItemZeroAndKeepsTheStoredValue) {
  MenuManager::modeSelected = Modes::Sword;
  for (const char* key : {"Fish", "Crown", "Sword"}) {
    // One value below the catalogue, one far beyond it and the lowest int.
    for (int stored : {-1, 1000000, INT_MIN}) {
      SCOPED_TRACE(std::string(key) + " = " + std::to_string(stored));
      // The store is reset to three valid selections and then one key is spoiled, so a fallback on
      // one item is shown to leave the other two alone.
      store().DeleteAll();
      store().SetInt("Fish", 2);
      store().SetInt("Crown", 1);
      store().SetInt("Sword", 1);
      store().SetInt(key, stored);
      // Drops the lines of earlier cases, so the message looked for below has to come from this
      // player.
      engine::Log::ClearCaptured();
      PlayerController* pc = testing::MakePlayer(*e);
      const bool fish = std::string(key) == "Fish";
      EXPECT_EQ(WornFish(*pc), fish ? 0 : 2);
      EXPECT_EQ(pc->fishIndex, fish ? 0 : 2);
      EXPECT_EQ(pc->lastFishIndex, pc->fishIndex);
      EXPECT_EQ(Of(pc->WornCrown()), db->GetCrown(std::string(key) == "Crown" ? 0 : 1));
      ASSERT_NE(pc->WornSword(), nullptr);
      EXPECT_EQ(Of(&pc->WornSword()->gameObject()),
                db->GetSword(std::string(key) == "Sword" ? 0 : 1));
      // The fallback is for wearing only; the profile keeps the value it had.
      EXPECT_EQ(store().GetInt(key), stored);
      auto lines = engine::Log::CapturedLines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("not in the catalogue") != std::string::npos;
      }));
      // Removed at once, so the next case does not start with two players.
      e->DestroyImmediate(&pc->gameObject());
    }
  }
}

TEST_F(PlayerControllerTest, ChangingToATemplateKeepsThePoseAndRedressesTheNewBody) {
  PlayerController* pc = StartPlayer();
  // A turned and mirrored pose, unlike the default, so a body that came up unposed would be
  // noticed.
  pc->gfx->SetLocalRotation(Quat::AroundZ(120));
  pc->gfx->SetLocalScale({1, -1, 1});
  const engine::Template fish5 = db->GetFishData(5).bodyTemplate;
  // The new body replaces the object behind gfx, so pointers to the old body or its attachment
  // points must not be kept across this call.
  pc->ChangeFish(fish5);
  EXPECT_EQ(WornFish(*pc), 5);
  EXPECT_EQ(pc->gfx->localScale(), Vec3(1, -1, 1));
  // Compared as an angle because the rotation passes through floating-point quaternions.
  EXPECT_LT(Quat::Angle(pc->gfx->localRotation(), Quat::AroundZ(120)), 0.01f);
  EXPECT_EQ(pc->WornCrown()->transform().parent(), pc->CurrentFishData()->crownPosition.get());
  std::vector<FishData*> bodies;
  pc->gameObject().GetComponentsInChildren(bodies, true);
  EXPECT_EQ(bodies.size(), 1u) << "the old body is gone";
  // Taken after the first change; the second call must leave this very object in place, not swap
  // in an equal copy.
  GameObject* body = &pc->gfx->gameObject();
  pc->ChangeFish(fish5);
  EXPECT_EQ(&pc->gfx->gameObject(), body) << "already wearing it";
}

// ---- Tap ---------------------------------------------------------------------------------

class TapAttack : public PlayerControllerTest {
 protected:
  void SetUp() override {
    PlayerControllerTest::SetUp();
    MenuManager::modeSelected = Modes::Tap;
    // Any value but 0 here counts as tutorial done in these tests; with 0, attacks are limited to
    // the first fish.
    store().SetInt("LevelsTut", 1);
    generator = e->CreateObject("EnemyGenerator")->AddComponent<EnemyGenerator>();
    // An attack's target size is 1 + 0.2 x column with this factor, so column 3 gives 1.6.
    generator->scaleFactor = 0.2f;
    GameObject* camObj = e->CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, 0, -10});
    cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
  }
  // No grid is built in these tests, so the place in it is written by hand; Focus reads the column
  // for the new size.
  EnemyStat* Enemy(Vec3 at, int column, int row) {
    EnemyController* ec = testing::MakeEnemy(*e, at);
    auto* stat = ec->GetComponent<EnemyStat>();
    stat->columnNum = column;
    stat->rowNum = row;
    return stat;
  }
  // A click (desktop, or the mouse standing in for a finger) or a touch (phone controls) on the
  // world point `at`.
  void TapAt(Vec3 at) {
    // The tap goes through the camera to screen coordinates and the input state, so the player's
    // own picking is tested and not just Focus. Exactly one frame sees the press; the release is
    // seen in the frame after.
    Vec3 s = cam->WorldToScreenPoint(at);
    engine::Input& in = e->input();
    if (in.phoneControls() && !mouseAsFinger) {
      in.SetTouches({{0, s.xy(), engine::Touch::Phase::Began}});
      Frames(1);
      in.SetTouches({});
    } else {
      in.SetMousePosition(s.xy());
      in.SetMouseButton(0, true);
      Frames(1);
      in.SetMouseButton(0, false);
    }
  }
  EnemyGenerator* generator = nullptr;
  engine::Camera* cam = nullptr;
  bool mouseAsFinger = false;
};

TEST_F(TapAttack, DuringTheTutorialOnlyTheFirstEnemyCanBeAttacked) {
  // With the tutorial still on, both column and row have to be 1: {2, 1} and {1, 2} are refused.
  // Once it is done, a fish two columns or more ahead is allowed too.
  struct Case {
    int levelsTut, column, row;
    bool attacks;
  };
  const std::vector<Case> cases = {
      {0, 1, 1, true}, {0, 2, 1, false}, {0, 1, 2, false}, {1, 2, 3, true}, {1, 5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelsTut) + ": column " + std::to_string(c.column) + ", row " +
                 std::to_string(c.row));
    // Static, and written by an accepted attack, so an earlier case would otherwise leak into this
    // one.
    PlayerStat::currentColumnNum = 0;
    store().SetInt("LevelsTut", c.levelsTut);
    PlayerController* pc = StartPlayer();
    EnemyStat* enemy = Enemy({4, 1, 0}, c.column, c.row);
    // The enemy gets its first frame before the attack, as Focus also sets its target and its
    // animator.
    Frames(1);
    pc->Focus(*enemy);
    // An accepted attack locks further taps, while a refused one leaves them open.
    EXPECT_EQ(pc->allowTouch, !c.attacks);
    EXPECT_EQ(enemy->isFocus, c.attacks);
    if (c.attacks) {
      // The size comes from the enemy's column and not from its own scale: column 1 gives 1.2 and
      // column 5 gives 2.
      const float size = 1 + 0.2f * static_cast<float>(c.column);
      EXPECT_EQ(pc->newSize, Vec3(size, size, size));
      EXPECT_EQ(pc->targetPosition, Vec3(4, 1, 0));
      EXPECT_FALSE(pc->defaultRot);
      auto* ec = enemy->GetComponent<EnemyController>();
      // The enemy is aimed back at the player in the same call.
      EXPECT_EQ(ec->targetPosition, pc->transform().position());
      EXPECT_TRUE(ec->animator->enabled());
      EXPECT_EQ(PlayerStat::currentColumnNum, c.column);
      EXPECT_EQ(pc->playerStats->lastEnemy.get(), enemy);
    }
    e->DestroyImmediate(&pc->gameObject());
    e->DestroyImmediate(&enemy->gameObject());
  }
}

TEST_F(TapAttack, OnlyAnEnemyInClearViewIsAttacked) {
  struct Way {
    const char* name;
    bool phone, mouse;
  };
  // Three input paths to the same attack; the last has phone controls on but sends mouse input.
  for (const Way& way :
       {Way{"click", false, true}, Way{"touch", true, false}, Way{"mouse as finger", true, true}}) {
    SCOPED_TRACE(way.name);
    e->input().SetPhoneControls(way.phone);
    mouseAsFinger = way.phone && way.mouse;
    PlayerController* pc = StartPlayer();
    pc->cam = cam;
    // Both enemies lie on one line from the player at the origin, so the one at x = 2 blocks the
    // one at x = 4.
    EnemyStat* near = Enemy({2, 0, 0}, 1, 1);
    EnemyStat* far = Enemy({4, 0, 0}, 2, 1);
    Frames(1);
    // The refused taps come first, because the accepted one clears allowTouch and later taps would
    // prove nothing.
    TapAt({4, 0, 0});  // behind the nearer one
    EXPECT_TRUE(pc->allowTouch);
    EXPECT_FALSE(far->isFocus);
    TapAt({1, 3, 0});  // open water
    EXPECT_TRUE(pc->allowTouch);
    TapAt({2, 0, 0});
    EXPECT_FALSE(pc->allowTouch);
    EXPECT_TRUE(near->isFocus);
    EXPECT_EQ(pc->enemyStat.get(), near);
    e->DestroyImmediate(&pc->gameObject());
    e->DestroyImmediate(&near->gameObject());
    e->DestroyImmediate(&far->gameObject());
  }
}

TEST_F(TapAttack, AWonAttackOvershootsSettlesOnTheColumnSizeAndChangesTheFish) {
  // The low device setting goes through the same growth but keeps its fish.
  for (DeviceCaliber device : {DeviceCaliber::highDevice, DeviceCaliber::lowDevice}) {
    SCOPED_TRACE(static_cast<int>(device));
    AdsManager::deviceCaliber = device;
    PlayerController* pc = StartPlayer();
    pc->move = false;
    pc->moveSpeed = 10;
    pc->scaleSpeed = 1;
    // Plain objects serve as the particles, since the test only looks at whether they are active.
    pc->upgradeParticles = e->CreateObject("up");
    pc->transformationParticles = e->CreateObject("change");
    pc->upgradeParticles->SetActive(false);
    pc->transformationParticles->SetActive(false);
    EnemyStat* enemy = Enemy({20, 0, 0}, 3, 1);
    Frames(1);
    // Read before the attack begins, so any change of fish counts.
    const int before = WornFish(*pc);
    pc->Focus(*enemy);
    EXPECT_FLOAT_EQ(pc->newSize.x, 1.6f);
    // Called directly while the enemy is still 20 units away, so the growth is tested apart from
    // the swim and the contact.
    pc->Grow();
    EXPECT_TRUE(pc->defaultRot);
    EXPECT_TRUE(pc->upgradeParticles->activeSelf());
    EXPECT_FLOAT_EQ(pc->moveSpeed, 8);
    float peak = 0;
    bool sawChange = false;
    // Ends when taps are allowed again, which marks the end of the growth; the limit keeps a stuck
    // one from hanging.
    for (int i = 0; i < 150 && !pc->allowTouch; ++i) {
      Frames(1);
      peak = std::max(peak, pc->transform().localScale().x);
      // Collected over all frames, because the particles are off again by the time the loop ends.
      sawChange |= pc->transformationParticles->activeSelf();
    }
    EXPECT_TRUE(pc->allowTouch);
    // The growth passes the target by 5 percent, 1.6 x 1.05 = 1.68, before it settles back. One
    // frame of 0.02 s at scale speed 1 can add another 0.02, which the upper bound allows.
    EXPECT_GE(peak, 1.68f);
    EXPECT_LT(peak, 1.68f + 0.021f);
    // An exact match: the settling ends on the target itself, with no remainder to build up over
    // many attacks.
    EXPECT_EQ(pc->transform().localScale(), pc->newSize);
    EXPECT_FALSE(pc->upgradeParticles->activeSelf());
    EXPECT_FALSE(pc->transformationParticles->activeSelf());
    if (device == DeviceCaliber::highDevice) {
      EXPECT_TRUE(sawChange);
      EXPECT_NE(WornFish(*pc), before);
      EXPECT_EQ(pc->fishIndex, WornFish(*pc));
      EXPECT_EQ(pc->lastFishIndex, pc->fishIndex);
    } else {
      EXPECT_FALSE(sawChange);
      EXPECT_EQ(WornFish(*pc), before);
    }
    e->DestroyImmediate(&pc->gameObject());
    e->DestroyImmediate(&enemy->gameObject());
  }
}

TEST_F(TapAttack, TheBossFightEndsAtTheBossSize) {
  PlayerController* pc = StartPlayer();
  pc->move = false;
  pc->scaleSpeed = 1;
  EnemyStat* boss = Enemy({20, 0, 0}, 6, 1);
  boss->gameObject().SetTag("Boss");
  // Unlike the size its column would give, 1 + 0.2 x 6 = 2.2, so the checks can tell which of the
  // two is used.
  boss->transform().SetLocalScale({2.5f, 2.5f, 2.5f});
  Frames(1);
  const int before = WornFish(*pc);
  pc->Focus(*boss);
  EXPECT_TRUE(pc->bossEat);
  EXPECT_EQ(pc->newSize, Vec3(2.5f, 2.5f, 2.5f));
  pc->Grow();
  float peak = 0;
  // Still at scale 1 after 0.9 s: for a boss the growth waits until the fish has changed.
  Seconds(0.9f);
  EXPECT_EQ(pc->transform().localScale().x, 1) << "the change of fish comes first";
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    peak = std::max(peak, pc->transform().localScale().x);
  }
  EXPECT_NE(WornFish(*pc), before);
  // The same 5 percent overshoot as for other enemies: 2.5 x 1.05 = 2.625.
  EXPECT_GE(peak, 2.625f);
  EXPECT_EQ(pc->transform().localScale(), Vec3(2.5f, 2.5f, 2.5f));
  EXPECT_FALSE(pc->allowTouch) << "the match is over";
}

// ---- arena -------------------------------------------------------------------------------

class ArenaControl : public PlayerControllerTest {
 protected:
  // Phone controls are on and desktop is off, so steering comes from the joystick; the keyboard
  // test turns both around before it starts its player.
  void SetUp() override {
    PlayerControllerTest::SetUp();
    MenuManager::modeSelected = Modes::IO;
    e->input().SetPhoneControls(true);
    e->input().SetDesktop(false);
    hud = MakeHud();
  }
  // Heading of the body about the view axis, degrees in (-180, 180].
  static float Heading(const PlayerController& pc) {
    // Taken from where the body's right axis points, so it does not depend on the vertical
    // mirroring. An axis of {0, -1} gives -90.
    Vec3 r = pc.gfx->right();
    return std::atan2(r.y, r.x) * engine::kRad2Deg;
  }
  Hud hud{};
};

TEST_F(ArenaControl, TheFishWaitsForTheFirstTouchAndThenNeverStops) {
  PlayerController* pc = StartPlayer({1, 2, 0});
  EXPECT_EQ(pc->playerMovement.get(), hud.stick);
  EXPECT_FLOAT_EQ(pc->rotationSpeed, 500);
  // Thirty frames without input must not move the fish at all.
  Frames(30);
  EXPECT_EQ(pc->transform().position(), Vec3(1, 2, 0));

  hud.stick->OnPointerDown(At(*hud.stick, {1, 0}));
  EXPECT_FLOAT_EQ(pc->inputMagnitude, 1);
  Frames(2);
  hud.stick->OnPointerUp(At(*hud.stick, {1, 0}));
  // Measured from after the release, so the whole distance is covered without a finger on the
  // stick.
  const Vec3 from = pc->transform().position();
  Frames(50);
  // The stick reads zero, yet the fish swims on: inputMagnitude stays set, and only the heading
  // needs input.
  EXPECT_EQ(pc->moveX, 0);
  // 10 units per second of fixed steps, along the heading (+x), one step per frame.
  EXPECT_NEAR(pc->transform().position().x - from.x, 50 * 0.02f * pc->currentMoveSpeed, 0.25f);
  EXPECT_NEAR(pc->transform().position().y, 2, 1e-3f);
}

TEST_F(ArenaControl, SteeringTurnsAtTheRotationSpeedAndMirrorsPastTheVertical) {
  PlayerController* pc = StartPlayer();
  hud.stick->OnPointerDown(At(*hud.stick, {0, -1}));  // straight down
  float last = Heading(*pc);
  // 500 degrees a second is 10 a frame, so the quarter turn takes nine frames and twelve leave
  // some spare.
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    float now = Heading(*pc);
    EXPECT_LE(std::fabs(now - last), 500 * 0.02f + 0.01f) << "frame " << i;
    last = now;
  }
  EXPECT_NEAR(Heading(*pc), -90, 0.01f);
  // The mirroring flips only beyond the vertical, so a fish held exactly on it keeps its side.
  EXPECT_TRUE(pc->movingRight) << "straight down counts as heading right";
  // This press points at about -101 degrees, so two or three frames are enough to cross the line
  // clearly.
  hud.stick->OnDrag(At(*hud.stick, {-0.2f, -1}));  // a little past it
  Frames(3);
  EXPECT_LT(Heading(*pc), -91);
  EXPECT_FALSE(pc->movingRight);
  // Negative y keeps the fish's back up while it swims left.
  EXPECT_LT(pc->gfx->localScale().y, 0);
  hud.stick->OnPointerUp(At(*hud.stick, {0, 0}));
  // Read after the release: a centred stick must not turn the fish back to heading zero.
  const float held = Heading(*pc);
  Frames(5);
  EXPECT_FLOAT_EQ(Heading(*pc), held) << "no input keeps the heading";
}

TEST_F(ArenaControl, TheBoostMeterDrainsAtFourPerSecondAndRefillsAtItsReplenishSpeed) {
  PlayerController* pc = StartPlayer();
  // Set after the start, so the expected boost of 15 is 1.5 times a known speed.
  pc->moveSpeed = 10;
  EXPECT_EQ(pc->orignalColor, (engine::Color{1, 0.5f, 0, 1}));
  // Without a boost the button is shown in its own colour at half the alpha.
  EXPECT_EQ(hud.button->color, (engine::Color{1, 0.5f, 0, 0.5f}));
  // A partly filled meter is enough to start a boost, and it gives a short run: 0.3 / 4 = 0.075 s.
  hud.meter->SetValue(0.3f);
  pc->BoostSpeed();  // the HUD's boost button
  // Steps of 0.01 s, finer than the usual frame, to look just before the meter runs out: 0.3 - 4 x
  // 0.07 = 0.02.
  for (int i = 0; i < 7; ++i) e->Step(0.01f);
  EXPECT_NEAR(hud.meter->value(), 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(pc->currentMoveSpeed, 15);
  EXPECT_EQ(hud.button->color, pc->orignalColor);
  e->Step(0.01f);  // 0.08 s: empty after 0.075 s
  // Exactly zero, though the step would have drained 0.02 too much; the boost also ends in this
  // same step.
  EXPECT_EQ(hud.meter->value(), 0);
  EXPECT_FALSE(pc->boosting);
  EXPECT_FLOAT_EQ(pc->currentMoveSpeed, 10);
  for (int i = 0; i < 50; ++i) e->Step(0.01f);
  // Half a second of refilling gives 0.525, so the meter gains 1.05 a second.
  EXPECT_NEAR(hud.meter->value(), 0.525f, 1e-3f);
  EXPECT_EQ(hud.button->color, pc->semiColor);
  // Another second would bring it to about 1.575 without the upper limit.
  Seconds(1);
  EXPECT_EQ(hud.meter->value(), 1) << "kept within its range";
}

TEST_F(ArenaControl, OnTheKeyboardSpaceBoostsUntilTheMeterIsEmpty) {
  // Both switches are set before the player starts.
  e->input().SetPhoneControls(false);
  e->input().SetDesktop(true);
  PlayerController* pc = StartPlayer();
  pc->moveSpeed = 10;
  e->input().SetKey(engine::Key::Space, true);
  Frames(1);
  EXPECT_FLOAT_EQ(pc->currentMoveSpeed, 15);
  // Eleven frames are 0.22 s, and a full meter lasts 1 / 4 = 0.25 s, so the boost is still on.
  Frames(10);  // below a full meter the boost goes on
  EXPECT_FLOAT_EQ(pc->currentMoveSpeed, 15);
  Frames(3);  // 0.28 s: empty
  EXPECT_FLOAT_EQ(pc->currentMoveSpeed, 10);
  // Space is still down; a refill here would make the boost flicker on and off at the empty end.
  Frames(20);
  EXPECT_LE(hud.meter->value(), 0) << "no refill while Space is held";
  EXPECT_FLOAT_EQ(pc->currentMoveSpeed, 10);
  e->input().SetKey(engine::Key::Space, false);
  Frames(10);
  // Ten frames are 0.2 s, times 1.05 a second.
  EXPECT_NEAR(hud.meter->value(), 0.21f, 1e-3f);
  EXPECT_FALSE(pc->boosting);
}

// ---- joystick ----------------------------------------------------------------------------

TEST_F(ArenaControl, TheJoystickReadsTheHandleOffsetWithinTheUnitCircle) {
  StartPlayer();
  struct Case {
    Vec2 press;     // base radii from the centre
    Vec2 expected;  // Horizontal, Vertical
  };
  // {3, 4} has length 5 and is pulled back to the rim as {0.6, 0.8}, with its direction kept.
  // {0.03, 0.02} is only about 0.04 from the centre and reads as no input at all.
  const std::vector<Case> cases = {
      {{0.5f, 0}, {0.5f, 0}}, {{0, -0.25f}, {0, -0.25f}}, {{0.6f, 0.8f}, {0.6f, 0.8f}},
      {{3, 4}, {0.6f, 0.8f}}, {{0, -2}, {0, -1}},         {{0.03f, 0.02f}, {0, 0}},
  };
  for (const Case& c : cases) {
    hud.stick->OnDrag(At(*hud.stick, c.press));
    EXPECT_NEAR(hud.stick->Horizontal(), c.expected.x, 1e-3f) << c.press.x << ", " << c.press.y;
    EXPECT_NEAR(hud.stick->Vertical(), c.expected.y, 1e-3f) << c.press.x << ", " << c.press.y;
  }
  hud.stick->OnDrag(At(*hud.stick, {0.5f, 0}));
  // The base is 170 wide, so its radius is 85 canvas units and the handle stands at 42.5.
  EXPECT_NEAR(hud.handle->anchoredPosition.x, 0.5f * 85, 0.01f) << "half the base radius";
  // The release has to clear both the value and the handle, or the fish would go on turning after
  // the finger is gone.
  hud.stick->OnPointerUp(At(*hud.stick, {0.5f, 0}));
  EXPECT_EQ(hud.stick->Direction(), Vec2(0, 0));
  EXPECT_EQ(hud.handle->anchoredPosition, Vec2(0, 0));
}

TEST_F(ArenaControl, TheFirstTouchEndsTheTutorialAndStartsTheClockOnce) {
  // Zero means not shown yet; the player's first frame shows the tutorial and stores 1 at once,
  // before any touch.
  store().SetInt("IOTut", 0);
  PlayerController* pc = StartPlayer();
  EXPECT_TRUE(hud.ui->ioTut->activeSelf()) << "shown at the first frame of an IO match";
  EXPECT_EQ(store().GetInt("IOTut"), 1);
  GameObject* clock = e->CreateObject("clock");
  // Starts inactive, so it is the touch that sets the clock going.
  clock->SetActive(false);
  hud.ui->timer = clock->AddComponent<TimerIO>();
  hud.stick->OnPointerDown(At(*hud.stick, {0.5f, 0}));
  EXPECT_TRUE(hud.stick->firstTimeWork);
  EXPECT_FALSE(hud.ui->ioTut->activeSelf());
  EXPECT_TRUE(clock->activeSelf());
  hud.stick->OnPointerUp(At(*hud.stick, {0.5f, 0}));
  // Both effects of a press are undone by hand, so the second press shows which one it repeats:
  // the swimming, but not the clock.
  clock->SetActive(false);
  pc->inputMagnitude = 0;
  hud.stick->OnPointerDown(At(*hud.stick, {0.5f, 0}));
  EXPECT_FALSE(clock->activeSelf()) << "only the first touch";
  EXPECT_FLOAT_EQ(pc->inputMagnitude, 1) << "every touch";
}

TEST_F(ArenaControl, WithoutAHudTheJoystickOnlySetsTheFishSwimming) {
  MenuManager::modeSelected = Modes::Sword;
  store().SetInt("IOTut", 0);
  // Cleared before the player starts. The HUD objects still exist, so the joystick can be pressed
  // with no UiManager to be found.
  UiManager::instance = nullptr;
  PlayerController* pc = StartPlayer();
  EXPECT_FALSE(hud.ui->ioTut->activeSelf()) << "no IO tutorial in Sword";
  EXPECT_EQ(store().GetInt("IOTut"), 0);
  hud.stick->OnPointerDown(At(*hud.stick, {0, 1}));
  // The first touch is still marked as used, even with no tutorial or clock to act on.
  EXPECT_TRUE(hud.stick->firstTimeWork);
  EXPECT_FLOAT_EQ(pc->inputMagnitude, 1);
}

// ---- the menu's preview ------------------------------------------------------------------

TEST_F(PlayerControllerTest, TheMenuPreviewIsDressedWithItsSwordAndStandsStill) {
  store().SetInt("Sword", 3);
  PlayerController* pc = nullptr;
  // The builder runs inside LoadSceneNow and hands the player out through the captured reference,
  // so pc is null until then.
  e->RegisterScene("MainMenu", [&](engine::Engine& eng) {
    GameObject* fish = eng.CreateObject("Player");
    fish->transform().SetPosition({0, 0.6f, 0});
    pc = fish->AddComponent<PlayerController>();
  });
  ASSERT_TRUE(e->LoadSceneNow("MainMenu"));
  ASSERT_NE(pc, nullptr);
  // Worn although this test selects no sword mode.
  ASSERT_NE(pc->WornSword(), nullptr);
  EXPECT_EQ(Of(&pc->WornSword()->gameObject()), db->GetSword(3));
  EXPECT_NE(pc->WornCrown(), nullptr);
  const Quat heading = pc->gfx->rotation();
  // A held steering key would turn or move a fish in a match; the preview has to ignore it.
  e->input().SetKey(engine::Key::Down, true);
  Frames(20);
  EXPECT_EQ(pc->transform().position(), Vec3(0, 0.6f, 0));
  EXPECT_EQ(pc->gfx->rotation(), heading);
  pc->ChangeCrown(4);  // the shop re-dresses it
  EXPECT_EQ(Of(pc->WornCrown()), db->GetCrown(4));
  std::vector<GameObject*> crowns;
  // A replaced crown may still be listed as a child after it is destroyed, so only live ones
  // count. More than one would mean that each change in the shop piles another crown on the head.
  for (auto& child : pc->CurrentFishData()->crownPosition->gameObject().children())
    if (!child->destroyed()) crowns.push_back(child.get());
  EXPECT_EQ(crowns.size(), 1u);
}

}  // namespace
}  // namespace deepfin
