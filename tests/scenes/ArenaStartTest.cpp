// The start of an arena match as the scenes build it: nothing runs until the player steers, so
// waiting never wins; and a new fish in IO gets a fair start, with no fish five times its level
// around it in its first ten seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "match/TimerIO.h"
#include "match/UiManager.h"
#include "scenes/Game.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class ArenaStart : public testing::EngineFixture {
 protected:
  void Launch(Modes mode, bool bot) {
    LaunchSettings s;
    s.mode = mode;
    s.bot = bot;
    ASSERT_EQ(StartGame(*e, s), "");
    for (int i = 0; i < 300 && !GameManager::playerStats; ++i) Frames(1);
    ASSERT_TRUE(GameManager::playerStats);
  }
  // Game seconds in frames of `frame` seconds (the physics keeps its own 0.02 s step).
  void Play(float seconds, float frame = 0.1f) {
    const double end = e->time().time + seconds;
    while (e->time().time < end) e->Step(frame);
  }
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
};

struct IdleCase {
  Modes mode;
  float seconds;  // past the end of any countdown
};

class IdleMatch : public ArenaStart, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleMatch, NeverEndsInAWinAndStartsAtTheFirstSteer) {
  const IdleCase& c = GetParam();
  Launch(c.mode, false);
  UiManager* ui = UiManager::instance.get();
  Play(c.seconds);
  EXPECT_EQ(MatchResult(*e), "running");
  EXPECT_TRUE(Shown(ui->steerHint)) << "the player is told what starts the match";
  EXPECT_FALSE(Shown(ui->timer.get() ? engine::Ref<engine::GameObject>(&ui->timer->gameObject())
                                     : engine::Ref<engine::GameObject>()));
  EXPECT_FALSE(Shown(ui->endlessTimerObj));
  PlayerStat* player = GameManager::playerStats.get();
  EXPECT_TRUE(player->immune);
  EXPECT_EQ(player->enemyKillCounter, 0) << "nobody dies on a still fish's sword";

  // A key steers: the clock of the mode shows and runs, the hint goes.
  e->input().SetKey(engine::Key::Up, true);
  Frames(3);
  e->input().SetKey(engine::Key::Up, false);
  Frames(1);
  EXPECT_FALSE(Shown(ui->steerHint));
  if (IsUnlimitedMode(c.mode)) {
    EXPECT_TRUE(Shown(ui->endlessTimerObj));
  } else {
    ASSERT_TRUE(ui->timer);
    EXPECT_TRUE(ui->timer->gameObject().activeInHierarchy());
    const float left = ui->timer->timerValue;
    Frames(10);
    EXPECT_LT(ui->timer->timerValue, left);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, IdleMatch,
                         ::testing::Values(IdleCase{Modes::IO, 95}, IdleCase{Modes::Sword, 95},
                                           IdleCase{Modes::UnlimitedIO, 30},
                                           IdleCase{Modes::UnlimitedSword, 30}),
                         [](const auto& c) { return std::string(ModeName(c.param.mode)); });

// Several seeds of the IO start with a player who has not steered yet (the crowd grows fastest
// around a fish that eats nothing): the biggest enemy the camera shows, against the player's
// level, over the first ten seconds.
class FairStart : public ArenaStart, public ::testing::WithParamInterface<int> {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override {
    o.seed = static_cast<std::uint64_t>(GetParam());
  }
};

TEST_P(FairStart, NoFishFiveTimesTheNewPlayersLevelIsInViewForTenSeconds) {
  Launch(Modes::IO, false);
  PlayerStat* player = GameManager::playerStats.get();
  engine::Camera* cam = engine::Camera::main(*e);
  ASSERT_NE(cam, nullptr);
  float worst = 0;
  const double end = e->time().time + 10;
  while (e->time().time < end && player->gameObject().activeInHierarchy()) {
    Frames(1);
    if (!player->levelTaken()) continue;
    for (EnemyStat* enemy : e->FindObjectsOfType<EnemyStat>()) {
      if (!enemy->gameObject().activeInHierarchy()) continue;
      const engine::Vec3 v = cam->WorldToViewportPoint(enemy->transform().position());
      if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
      worst = std::max(worst, enemy->Level() / player->Level());
    }
  }
  EXPECT_LT(worst, 5) << "an enemy of " << worst << " times the player's level in view";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FairStart, ::testing::Range(1, 9));

}  // namespace
}  // namespace deepfin
