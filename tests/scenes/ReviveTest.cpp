// The three revive panels of an arena match, closed every way a player can close them, and what
// follows: the fish comes back, or the match is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

enum class Offer { Free, Charm, Video };

struct CloseCase {
  const char* name;
  Offer offer;
  const char* button;  // pressed on the panel, or nullptr to let it run
  int video;           // with "Watch": 1 watched to the end, -1 closed early
  bool revived;        // else the match is lost
};

class Revive : public testing::EngineFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Revive, ClosingAPanelRevivesOrLoses) {
  const CloseCase& c = GetParam();
  LaunchSettings s;
  s.mode = Modes::IO;
  ASSERT_EQ(StartGame(*e, s), "");
  Seconds(2);
  GameManager* gm = GameManager::instance.get();
  UiManager* ui = UiManager::instance.get();
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_TRUE(gm && ui && player);
  auto fake = std::static_pointer_cast<engine::FakeRewardedVideo>(e->platform().video);
  // Skip the offers before the one under test.
  gm->freeRevivePanelShown = c.offer != Offer::Free;
  gm->charmRevivePanelShown = c.offer == Offer::Video;
  player->Death();
  Frames(1);
  const engine::Ref<engine::GameObject>& panel = c.offer == Offer::Free    ? ui->freeRevivePanel
                                                 : c.offer == Offer::Charm ? ui->charmRevivePanel
                                                                           : ui->revivePanel;
  ASSERT_TRUE(panel->activeInHierarchy());

  if (c.button) ClickOn(c.button);
  if (c.video != 0) {
    Seconds(6);  // longer than the panel would wait by itself
    EXPECT_TRUE(panel->activeInHierarchy()) << "the panel waits for the video";
    ASSERT_TRUE(fake->Finish(c.video > 0));
    Frames(1);
    if (c.video < 0) {
      EXPECT_TRUE(panel->activeInHierarchy()) << "no reward: still asking";
      ClickOn("No thanks");
    }
  }
  Seconds(6);
  EXPECT_FALSE(panel->activeInHierarchy());
  if (c.revived) {
    EXPECT_TRUE(player->gameObject().activeInHierarchy()) << "the fish is back";
    EXPECT_EQ(RunReport(*e, 0)["revives"], 1);
    EXPECT_FALSE(MatchOver(*e));
    EXPECT_EQ(e->time().timeScale, 1);
  } else {
    EXPECT_TRUE(MatchOver(*e));
    EXPECT_EQ(MatchResult(*e), "lost");
    EXPECT_EQ(RunReport(*e, 0)["revives"], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Revive,
    ::testing::Values(CloseCase{"FreeCountsDown", Offer::Free, nullptr, 0, true},
                      CloseCase{"FreeDeclined", Offer::Free, "No thanks", 0, false},
                      CloseCase{"CharmTaken", Offer::Charm, "Revive", 0, true},
                      CloseCase{"CharmDeclined", Offer::Charm, "No thanks", 0, false},
                      CloseCase{"VideoTimesOut", Offer::Video, nullptr, 0, false},
                      CloseCase{"VideoDeclined", Offer::Video, "No thanks", 0, false},
                      CloseCase{"VideoWatched", Offer::Video, "Watch", 1, true},
                      CloseCase{"VideoClosedEarly", Offer::Video, "Watch", -1, false}),
    [](const auto& shot) { return std::string(shot.param.name); });

// A Tap revive takes the level of the fish that ate the player: that fish dies and leaves the
// grid, and its level is added to the player's.
class TapRevive : public testing::EngineFixture {};

TEST_F(TapRevive, TakesTheKillersLevel) {
  LaunchSettings s;
  s.mode = Modes::Tap;
  ASSERT_EQ(StartGame(*e, s), "");
  Seconds(2);
  UiManager* ui = UiManager::instance.get();
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_TRUE(ui && player);
  EnemyStat* killer = nullptr;
  for (EnemyStat* enemy : e->FindObjectsOfType<EnemyStat>())
    if (!enemy->CompareTag("Boss") && (!killer || enemy->Level() > killer->Level())) killer = enemy;
  ASSERT_NE(killer, nullptr);
  const float before = player->Level();
  const float taken = killer->Level();
  ASSERT_GT(taken, 0);
  player->lastEnemy = killer;
  const engine::Ref<EnemyStat> keep = killer;
  player->Death();
  Frames(1);
  ASSERT_TRUE(ui->freeRevivePanel->activeInHierarchy()) << "a death before the second column";
  Seconds(6);  // the free revive counts down and takes place
  ASSERT_FALSE(ui->freeRevivePanel->activeInHierarchy());
  EXPECT_TRUE(player->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(player->Level(), before + taken);
  const EnemyStat* gone = keep.get();
  EXPECT_TRUE(!gone || gone->IsDead() || !gone->gameObject().activeInHierarchy())
      << "the killer died";
  for (EnemyStat* enemy : e->FindObjectsOfType<EnemyStat>())
    EXPECT_NE(enemy, gone) << "the killer left the grid";
  EXPECT_FALSE(MatchOver(*e)) << MatchResult(*e);
}

}  // namespace
}  // namespace deepfin
