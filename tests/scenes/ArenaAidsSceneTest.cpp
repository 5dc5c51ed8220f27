// The arena's aids and results in the real match scenes: the how-to-play line of the first IO
// and Sword match, the aids a low device goes without, and results that tell how the match
// went, down to wearing the reward fish.
#include <gtest/gtest.h>

#include <string>

#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "presentation/FillSmoothly.h"
#include "profile/Constants.h"
#include "scenes/Game.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/MenuHelpers.h"

namespace deepfin {
namespace {

class ArenaScene : public testing::EngineFixture {
 protected:
  void Launch(Modes mode) {
    LaunchSettings s;
    s.mode = mode;
    ASSERT_EQ(StartGame(*e, s), "");
    WaitForScene(SceneOfMode(mode));
    Seconds(1);
  }
  void WaitForScene(const std::string& scene) {
    ASSERT_TRUE(FramesUntilScene(scene)) << e->activeSceneName();
  }
  // The named object, shown or not, under the match's HUD canvas.
  engine::GameObject* InHud(const std::string& name) {
    std::vector<engine::RectTransform*> all;
    UiManager::instance->gameObject().GetComponentsInChildren(all, true);
    for (auto* r : all)
      if (r->gameObject().name() == name) return &r->gameObject();
    return nullptr;
  }
  bool Shown(const std::string& name) {
    engine::GameObject* o = InHud(name);
    return o && o->activeInHierarchy();
  }
  std::string HintText() {
    engine::GameObject* hint = InHud("HowToPlay");
    return hint ? hint->GetComponentInChildren<engine::Text>(true)->text : "";
  }
};

TEST_F(ArenaScene, TheFirstIOAndSwordMatchesSayHowToPlayOnce) {
  Launch(Modes::IO);
  EXPECT_TRUE(Shown("HowToPlay"));
  EXPECT_EQ(HintText(), "Eat green, flee red. Space to boost.");
  Seconds(8.5f);
  EXPECT_FALSE(Shown("HowToPlay")) << "it goes after a few seconds";
  UiManager::instance->Restart();
  WaitForScene(Constants::ioLevelsScene);
  Seconds(2);
  EXPECT_FALSE(Shown("HowToPlay")) << "the second IO match goes without";

  // Sword has rules of its own, and its first match says them.
  GameManager::instance->LevelFail();
  for (int i = 0; i < 300 && !MatchOver(*e); ++i) Frames(1);
  MenuManager::modeSelected = Modes::Sword;
  e->LoadScene(Constants::swordLevelsScene);
  WaitForScene(Constants::swordLevelsScene);
  Seconds(1);
  EXPECT_TRUE(Shown("HowToPlay"));
  EXPECT_EQ(HintText(), "Stab with your sword, dodge theirs. Space to boost.");
}

TEST_F(ArenaScene, ALowDeviceKeepsTheBoardAndDropsTheAidsThatWorkEveryFrame) {
  struct Case {
    DeviceCaliber caliber;
    bool everyFrameAids;
  } cases[] = {{DeviceCaliber::highDevice, true}, {DeviceCaliber::lowDevice, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.caliber));
    TearDown();
    SetUp();
    Launch(Modes::Sword);
    AdsManager::deviceCaliber = c.caliber;  // the service has classified the device by now
    UiManager::instance->Restart();
    WaitForScene(Constants::swordLevelsScene);
    Seconds(1);
    EXPECT_TRUE(Shown("Leaderboard"));
    EXPECT_TRUE(Shown("Row1")) << "the board fills within a look or two";
    EXPECT_EQ(Shown("Minimap"), c.everyFrameAids);
    EXPECT_EQ(Shown("DangerArrows"), c.everyFrameAids);
  }
}

TEST_F(ArenaScene, TheResultsTellHowTheMatchWentAndTheRewardFishCanBeWorn) {
  store().SetInt("PlayerFishReward", 80);     // this match fills the bar
  store().SetInt(Constants::playerLevel, 3);  // 200 experience to the next level
  Launch(Modes::IO);
  PlayerStat* player = GameManager::playerStats.get();
  ASSERT_NE(player, nullptr);
  player->SetLevel(1234);
  player->enemyKillCounter = 4;
  GameManager::instance->LevelComplete();
  for (int i = 0; i < 300 && !MatchOver(*e); ++i) Frames(1);
  ASSERT_TRUE(MatchOver(*e));
  CompletePanel* results = UiManager::instance->completePanel.get();
  EXPECT_EQ(results->levelTxt->text, "LEVEL 1.2K");
  EXPECT_EQ(results->killsTxt->text, "KILLS 4");
  const nlohmann::json report = RunReport(*e, 0);
  EXPECT_EQ(results->rankTxt->text,
            "RANK " + std::to_string(report["rank"].get<int>()) + " OF " +
                std::to_string(e->FindObjectsOfType<EnemyStat>().size() + 1));
  // The heading tells the place; the pay and the count are a win's wherever the fish ended.
  const int rank = report["rank"].get<int>();
  EXPECT_EQ(results->titleTxt->text,
            CompletePanel::Heading(false, Modes::IO, rank,
                                   static_cast<int>(e->FindObjectsOfType<EnemyStat>().size() + 1)));
  EXPECT_EQ(results->titleTxt->text == "You won!", rank == 1);
  EXPECT_EQ(results->coinsEarned, 123 + 4 * 20);
  EXPECT_EQ(store().GetInt("GamesWon"), 1);
  // A win's 100 experience is half the way from level 3 to 4, filled in real time.
  FillSmoothly* xp = results->xpFill.get();
  EXPECT_NEAR(xp->target, 0.5f, 1e-6f);
  Seconds(1.5f);
  EXPECT_NEAR(xp->imgToFill->fillAmount, 0.5f, 1e-6f);
  EXPECT_FALSE(results->levelUpObj->activeSelf());

  // The full bar shows the fish to claim; the video's grant shows it won, with its button.
  EXPECT_TRUE(Shown("FishToClaim"));
  EXPECT_FALSE(Shown("RewardFishCaption")) << "the fish takes the caption's place";
  EXPECT_FALSE(Shown("RewardFishWon"));
  AdsManager::rewardType = RewardType::FishReward;
  AdsManager::instance->GetReward();
  EXPECT_FALSE(Shown("RewardFish"));
  ASSERT_TRUE(Shown("RewardFishWon"));
  // The fish won comes up on its card first; worn from there, the results row follows.
  EXPECT_EQ(testing::RevealShown(), "A new fish! | Royal fish | Rare | Yours to wear | Wear OK");
  ClickOn("RevealWear");
  EXPECT_EQ(testing::RevealShown(), "");
  EXPECT_EQ(store().GetInt(Constants::currentFishPref), CompletePanel::rewardFishId);
  EXPECT_TRUE(Shown("Worn"));
  Frames(1);
  EXPECT_EQ(InHud("WearFish"), nullptr) << "the row's button has gone";
  // A grant that comes twice shows no second card.
  AdsManager::instance->GetReward();
  EXPECT_EQ(testing::RevealShown(), "");
}

TEST_F(ArenaScene, TheRewardFishWonCanBeWornFromTheResultsRowAfterItsCard) {
  store().SetInt("PlayerFishReward", 80);
  Launch(Modes::IO);
  GameManager::instance->LevelComplete();
  for (int i = 0; i < 300 && !MatchOver(*e); ++i) Frames(1);
  ASSERT_TRUE(MatchOver(*e));
  Seconds(1);
  AdsManager::rewardType = RewardType::FishReward;
  AdsManager::instance->GetReward();
  ClickOn("RevealOk");
  EXPECT_EQ(store().GetInt(Constants::currentFishPref), 0) << "OK wears nothing";
  ClickOn("WearFish");
  EXPECT_EQ(store().GetInt(Constants::currentFishPref), CompletePanel::rewardFishId);
  EXPECT_TRUE(Shown("Worn"));
}

}  // namespace
}  // namespace deepfin
