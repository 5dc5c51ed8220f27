// The match clocks' labels and the enemy level labels that say, without colour alone, whether
// the fish can be eaten.
#include <gtest/gtest.h>

#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "match/Indicator.h"
#include "match/TimerEndless.h"
#include "match/TimerIO.h"
#include "menu/MenuManager.h"
#include "support/EngineFixture.h"
#include "support/SpineHelpers.h"

namespace deepfin {
namespace {

class Hud : public testing::EngineFixture {
 protected:
  engine::Text* Label(engine::GameObject* parent) {
    return e->CreateObject("Label", parent)->AddComponent<engine::Text>();
  }
};

TEST_F(Hud, TheCountdownReadsTimerAndTheWholeSecondsLeft) {
  MenuManager::modeSelected = Modes::IO;
  store().SetInt("IOTime", 20);
  engine::GameObject* clock = e->CreateObject("Timer");
  auto* timer = clock->AddComponent<TimerIO>();
  engine::Text* text = Label(clock);
  Frames(1);
  timer->StartClock();
  Frames(1);
  EXPECT_FLOAT_EQ(timer->startingValue, 110);
  EXPECT_EQ(text->text, "Timer:109");
}

TEST_F(Hud, TheEndlessClockCountsUpAndNeverEnds) {
  engine::GameObject* clock = e->CreateObject("Endless");
  clock->AddComponent<TimerEndless>();
  engine::Text* text = Label(clock);
  Seconds(2.5f);
  EXPECT_EQ(text->text, "Timer:2") << "whole seconds, cut";
  Seconds(1);
  EXPECT_EQ(text->text, "Timer:3");
}

TEST_F(Hud, AnEnemyLabelSaysWhetherThePlayerCanEatIt) {
  MenuManager::modeSelected = Modes::IO;
  testing::InstallCatalogue(*e);
  testing::MakeMatch(*e);
  testing::Fish player = testing::BarePlayer(*e, {-5, 0, 0});
  testing::Fish enemy = testing::BareEnemy(*e, {5, 0, 0});
  auto* indicator = enemy.label->gameObject().AddComponent<Indicator>();
  Frames(2);
  GameManager::playerStats = static_cast<PlayerStat*>(player.stats);
  struct Case {
    float player, enemy;
    bool edible;
    const char* text;
  };
  // Setting a level writes the bare number on the label, the same level again too.
  const Case cases[] = {{50, 40, true, "40"},
                        {50, 50, true, "50"},
                        {50, 60.7f, false, "! 60 !"},
                        {50, 60.7f, false, "! 60 !"}};
  for (const Case& c : cases) {
    player.stats->SetLevel(c.player);
    enemy.stats->SetLevel(c.enemy);
    Frames(1);
    EXPECT_EQ(enemy.label->text, c.text);
    EXPECT_EQ(enemy.label->color.g > enemy.label->color.r, c.edible) << c.text;
  }
  // Only the player's level changes: the label follows all the same.
  player.stats->SetLevel(70);
  Frames(2);
  EXPECT_EQ(enemy.label->text, "60");
  player.stats->SetLevel(50);
  Frames(2);
  EXPECT_EQ(enemy.label->text, "! 60 !");
  (void)indicator;
}

}  // namespace
}  // namespace deepfin
