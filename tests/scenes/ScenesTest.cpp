// Whole scenes, headless: every mode plays under the bot without errors, a seeded run repeats
// exactly, and a click in Tap starts a fight the player wins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "arena/BossRoar.h"
#include "arena/EnemyStat.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundManager.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

class SceneRun : public testing::EngineFixture {
 protected:
  // Starts the game as the app does and runs until the scene of `mode` is open.
  void Launch(Modes mode, bool bot) {
    LaunchSettings s;
    s.mode = mode;
    s.bot = bot;
    ASSERT_EQ(StartGame(*e, s), "");
    ASSERT_TRUE(FramesUntilScene(SceneOfMode(mode), 200)) << e->activeSceneName();
  }
  std::vector<std::string> Problems() {
    std::vector<std::string> out;
    for (auto& line : engine::Log::CapturedLines())
      if (line.find("[error]") != std::string::npos || line.find("[critical]") != std::string::npos)
        out.push_back(line);
    return out;
  }
};

class EveryMode : public SceneRun, public ::testing::WithParamInterface<Modes> {};

TEST_P(EveryMode, PlaysToItsEndUnderTheBotWithASaneReport) {
  const Modes mode = GetParam();
  Launch(mode, true);
  // Timed modes end at their clock, Tap at the boss or a loss; endless ones only at a death,
  // which a good run can put off for a long time.
  const int frames = 60 * (IsUnlimitedMode(mode) ? 600 : 1500);  // the soak plays longer
  for (int i = 0; i < frames && !MatchOver(*e); ++i) e->Step(1.0f / 60);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  const nlohmann::json r = RunReport(*e, 0);
  EXPECT_EQ(r["mode"], ModeName(mode));
  if (IsUnlimitedMode(mode)) {
    ASSERT_TRUE(r["result"] == "lost" || r["result"] == "running") << r.dump();
  } else {
    ASSERT_TRUE(MatchOver(*e)) << ModeName(mode) << " never ended";
    ASSERT_TRUE(r["result"] == "won" || r["result"] == "lost") << r.dump();
  }
  EXPECT_GT(r["timeSpent"].get<double>(), 1.0);
  EXPECT_GE(r["playerLevel"].get<double>(), 1.0);
  if ((mode == Modes::IO || mode == Modes::Sword) && r["result"] == "won") {
    EXPECT_NEAR(r["timeSpent"].get<double>(), 90, 1.5) << "a timed match is won at its clock";
  }
  if (IsIOMode(mode)) {
    EXPECT_GT(r["foodEaten"].get<int>(), 0) << "the bot should find food";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode,
                         ::testing::Values(Modes::Tap, Modes::IO, Modes::Sword, Modes::UnlimitedIO,
                                           Modes::UnlimitedSword),
                         [](const auto& mode) { return std::string(ModeName(mode.param)); });

// A digest of every object's pose and every fish's level.
std::uint64_t Digest(engine::Engine& e) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (Stats* s : e.FindObjectsOfType<Stats>(true)) {
    engine::Vec3 p = s->transform().position();
    float v[4] = {p.x, p.y, s->Level(), s->gameObject().activeSelf() ? 1.0f : 0.0f};
    mix(v, sizeof v);
  }
  return h;
}

TEST_F(SceneRun, ASeededBotMatchRepeatsExactly) {
  Launch(Modes::IO, true);
  Seconds(20);
  const std::uint64_t first = Digest(*e);
  const float firstLevel = GameManager::playerStats->Level();

  // A second app run with the same seed.
  e.reset();
  engine::Engine::Options o;
  o.seed = 12345;
  o.store = engine::ProfileStore::InMemory();
  e = std::make_unique<engine::Engine>(std::move(o));
  Launch(Modes::IO, true);
  Seconds(20);
  EXPECT_EQ(Digest(*e), first);
  EXPECT_EQ(GameManager::playerStats->Level(), firstLevel);
}

TEST_F(SceneRun, AClickOnTheFirstFishInTapStartsAFightThePlayerWins) {
  Launch(Modes::Tap, false);
  Frames(10);  // the level is laid on its first frame
  EnemyStat* first = nullptr;
  for (EnemyStat* s : e->FindObjectsOfType<EnemyStat>())
    if (s->columnNum == 1 && s->rowNum == 1) first = s;
  ASSERT_NE(first, nullptr);
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  ASSERT_GT(player->Level(), first->Level()) << "the first fish of a level is beatable";
  engine::Camera* cam = engine::Camera::main(*e);
  ASSERT_NE(cam, nullptr);
  // Click it as a player would.
  engine::Vec3 screen = cam->WorldToScreenPoint(first->transform().position());
  e->input().SetMousePosition(screen.xy());
  e->input().SetMouseButton(0, true);
  Frames(1);
  e->input().SetMouseButton(0, false);
  Seconds(6);
  EXPECT_EQ(player->enemyKillCounter, 1);
  EXPECT_TRUE(player->gameObject().activeInHierarchy());
  EXPECT_TRUE(GameManager::playerController->allowTouch) << "ready for the next fish";
}

// A match scene fades in: its veil holds while the loading cover is up, clears once the cover
// has gone, and then leaves the scene; it never takes a press.
TEST_F(SceneRun, AMatchSceneFadesInOnceTheCoverHasGone) {
  Launch(Modes::IO, false);
  engine::GameObject* veil = e->Find("SceneFade");
  ASSERT_NE(veil, nullptr);
  const engine::Ref<engine::GameObject> kept = veil;
  auto* image = veil->GetComponent<engine::Image>();
  EXPECT_FALSE(image->raycastTarget);
  while (AdsManager::LoadingCoverShown()) {
    EXPECT_EQ(image->color.a, 1) << "behind the cover nothing fades";
    Frames(1);
  }
  Frames(5);
  EXPECT_GT(image->color.a, 0);
  EXPECT_LT(image->color.a, 1);
  Seconds(0.5f);
  EXPECT_FALSE(kept) << "gone once clear";
  EXPECT_EQ(e->Find("SceneFadeCanvas"), nullptr);
}

// The boss roars once as it comes into view: in the opening preview of an early level, and on
// the player's way along the grid of a later one, where it starts out of sight.
TEST_F(SceneRun, TheBossRoarsOnceWhenItComesIntoView) {
  for (const int gameLevel : {0, 6}) {
    SCOPED_TRACE(gameLevel);
    if (gameLevel > 0) {
      e.reset();
      engine::Engine::Options o;
      o.store = engine::ProfileStore::InMemory();
      e = std::make_unique<engine::Engine>(std::move(o));
      store().SetInt(Constants::levelsTutPref, 1);
    }
    store().SetInt(Constants::gameLevelPref, gameLevel);
    Launch(Modes::Tap, true);
    SettingsPanel::isSound = true;
    engine::GameObject* boss = nullptr;
    for (int i = 0; i < 200 && !boss; ++i) {
      Frames(1);
      boss = e->FindWithTag("Boss");
    }
    ASSERT_NE(boss, nullptr);
    BossRoar* roar = boss->GetComponentInChildren<BossRoar>();
    ASSERT_NE(roar, nullptr);
    EXPECT_FALSE(roar->roared()) << "not yet in view";
    for (int i = 0; i < 60 * 120 && !roar->roared() && !MatchOver(*e); ++i) e->Step(1.0f / 60);
    EXPECT_TRUE(roar->roared());
    SoundManager* sounds = SoundManager::instance.get();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->oneShotSource->lastOneShot(), sounds->bossSound);
  }
}

// From game level 5 a Tap level opens without its preview. A player who only ever played the
// arenas before has never seen the level tutorial, and the level must still be playable to its
// boss: the tutorial's hint comes, and the columns open after it.
class TapWithoutTutorial : public SceneRun, public ::testing::WithParamInterface<int> {};

TEST_P(TapWithoutTutorial, IsWonByTheBot) {
  store().SetInt(Constants::gameLevelPref, GetParam());
  ASSERT_EQ(store().GetInt(Constants::levelsTutPref), 0);
  Launch(Modes::Tap, true);
  for (int i = 0; i < 60 * 300 && !MatchOver(*e); ++i) e->Step(1.0f / 60);
  EXPECT_EQ(MatchResult(*e), "won");
  EXPECT_EQ(store().GetInt(Constants::levelsTutPref), 1) << "the tutorial ran";
  EXPECT_GT(GameManager::playerStats->enemyKillCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(GameLevels, TapWithoutTutorial, ::testing::Values(5, 10, 30));

TEST_F(SceneRun, WithTouchControlsTheOnScreenStickSteersTheFish) {
  e->input().SetPhoneControls(true);
  e->input().SetDesktop(false);
  Launch(Modes::IO, false);
  Frames(10);
  PlayerController* pc = GameManager::playerController.get();
  ASSERT_NE(pc, nullptr);
  const engine::Vec3 start = pc->transform().position();
  // The stick sits 150 canvas units from the left edge; the canvas is 800 x 450 scaled to
  // 1600 x 900 here. Press it, drag up, hold.
  const engine::Vec2 stick{300, 220};
  e->input().SetMousePosition(stick);
  e->input().SetMouseButton(0, true);
  Frames(1);
  e->input().SetMousePosition(stick + engine::Vec2{0, 120});
  Seconds(2);
  const engine::Vec3 moved = pc->transform().position() - start;
  EXPECT_GT(moved.y, 5) << "swims up, towards the stick";
  EXPECT_LT(std::fabs(moved.x), moved.y);
  // Released, it keeps swimming.
  e->input().SetMouseButton(0, false);
  const engine::Vec3 atRelease = pc->transform().position();
  Seconds(1);
  EXPECT_GT(engine::Vec3::Distance(pc->transform().position(), atRelease), 3);
}

TEST_F(SceneRun, OnThePhoneControlsTheBotPlaysAnArenaThroughTheOnScreenStick) {
  e->input().SetPhoneControls(true);
  e->input().SetDesktop(false);
  Launch(Modes::IO, true);
  for (int i = 0; i < 60 * 120 && !MatchOver(*e); ++i) e->Step(1.0f / 60);
  ASSERT_TRUE(MatchOver(*e)) << "the clock starts at the first touch of the stick";
  const nlohmann::json r = RunReport(*e, 0);
  EXPECT_TRUE(r["result"] == "won" || r["result"] == "lost") << r.dump();
  EXPECT_GT(r["foodEaten"].get<int>(), 0) << r.dump();
}

}  // namespace
}  // namespace deepfin
