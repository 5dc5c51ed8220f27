/*
 * Checks how a sword kills, gathers trophies, levels up and outlasts its owner's death. The tests
 * build fish with Player or Enemy and run Settle, after which the sword can be looked up. Contacts
 * are sent by hand, usually through Strike; the last test lets the physics world find them
 * instead. A struck victim is dead, so a test that wants to kill it again waits in AwaitRespawn.
 * Results are read from the sword's counters and the bodies left in the scene.
 */
#include "arena/Sword.h"

#include <gtest/gtest.h>

#include <vector>

#include "arena/CharacterController.h"
#include "arena/Layers.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "profile/DatabaseManager.h"
#include "profile/FishData.h"
#include "support/EngineFixture.h"
#include "support/FishHelpers.h"
#include "support/SpineHelpers.h"
#include "support/SwordHelpers.h"

namespace deepfin {
namespace {

using testing::Fish;

class SwordTest : public testing::EngineFixture {
 protected:
  // The mode and player level are static fields, so they are set again for each test, and before
  // the catalogue and match are built, so that setup code reading them sees sword mode.
  void SetUp() override {
    EngineFixture::SetUp();
    MenuManager::modeSelected = Modes::Sword;
    MenuManager::playerLevel = 10;
    testing::InstallSwordCatalogue(*e);
    m = testing::MakeMatch(*e);
  }
  Fish Player(engine::Vec3 at = {}) {
    Fish f = testing::BarePlayer(*e, at);
    testing::DressForSwords(f);
    return f;
  }
  Fish Enemy(engine::Vec3 at) {
    Fish f = testing::BareEnemy(*e, at);
    testing::DressForSwords(f);
    return f;
  }
  // First frames of everything built so far: swords hung, then found by their fish.
  void Settle() { Seconds(0.2f); }
  // The sword touches the victim's body, both fish out of their spawn shields.
  void Strike(Sword& s, const Fish& victim) {
    // A shield on either side makes the contact do nothing, and a respawned victim may carry a new
    // one, so both are dropped on every strike. ownStats is null for a sword that belongs to no
    // fish.
    victim.stats->immune = false;
    if (s.ownStats) s.ownStats->immune = false;
    e->SendTriggerEnter(s.gameObject(), *victim.collider);
  }
  // A dead arena enemy comes back off screen and takes its new level 0.1 s after its death.
  void AwaitRespawn(const Fish& f) {
    Seconds(0.12f);
    for (int i = 0; i < 100 && !f.alive(); ++i) Frames(1);
    ASSERT_TRUE(f.alive());
  }
  // Bodies stay in the scene past the respawn of the fish they came from, so tests with earlier
  // kills compare against a count taken beforehand.
  int Deaths() { return testing::CountNamed(*e, "DeadBody"); }
  // The cast is unchecked: pass only a fish made by Player.
  PlayerStat* Counters(const Fish& p) { return static_cast<PlayerStat*>(p.stats); }

  testing::Match m;
};

int CountChildrenNamed(const engine::GameObject& o, const char* name) {
  int n = 0;
  for (auto& c : o.children())
    if (!c->destroyed() && c->name() == name) ++n;
  return n;
}

// Sets a level 10 owner against a level 1000 victim, so a level comparison would forbid the kill.
// The shielded contacts come first, while the victim still lives and the counters stand at zero.
TEST_F(SwordTest, KillsWhateverTheLevelsButLeavesAnImmuneFishAlone) {
  Fish p = Player();
  Fish victim = Enemy({20, 0});
  Settle();
  Sword* sword = testing::SwordOf(p);
  ASSERT_NE(sword, nullptr);
  p.stats->SetLevel(10);
  victim.stats->SetLevel(1000);
  const float boost = m.boost->value();  // the meter refills between frames

  // Either fish still shielded: the victim, or the sword's own fish (a player that has not
  // steered yet, whom enemies would otherwise swim into and die on).
  for (bool victimShielded : {true, false}) {
    SCOPED_TRACE(victimShielded ? "victim immune" : "sword's fish immune");
    victim.stats->immune = victimShielded;
    p.stats->immune = !victimShielded;
    // Sent directly, because Strike would clear the very shield under test.
    e->SendTriggerEnter(sword->gameObject(), *victim.collider);
    EXPECT_TRUE(victim.alive());
    EXPECT_EQ(sword->currentFishKilled, 0);
    EXPECT_EQ(CountChildrenNamed(sword->gameObject(), testing::kTrophyName), 0);
    EXPECT_FLOAT_EQ(m.boost->value(), boost);
    EXPECT_EQ(Counters(p)->enemyKillCounter, 0);
  }

  Strike(*sword, victim);
  EXPECT_EQ(Deaths(), 1);
  EXPECT_EQ(testing::CountInPlay(*e, "Meat"), 4);
  EXPECT_EQ(sword->currentFishKilled, 1);
  EXPECT_EQ(sword->othersStats.get(), victim.stats);
  EXPECT_FLOAT_EQ(m.boost->value(), boost + 0.1f);
  EXPECT_EQ(Counters(p)->enemyKillCounter, 1);
  EXPECT_FLOAT_EQ(p.stats->level, 10);  // a sword kill feeds nobody
}

// Three kills at level 0 leave three trophies on the blade; the fourth is spent on level 1, which
// resets the kill count and clears the trophies instead of adding one.
TEST_F(SwordTest, FourthKillFromLevelZeroLevelsUpAndFlashesTheEffect) {
  Fish p = Player();
  Fish victim = Enemy({20, 0});
  Settle();
  Sword* sword = testing::SwordOf(p);
  ASSERT_NE(sword, nullptr);
  engine::GameObject* fx = testing::EffectOf(p);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(sword->swordUpgradeParticles.get(), fx);
  sword->transform().SetRotation(engine::Quat::Euler({0, 0, 90}));  // the blade points up

  for (int kill = 1; kill <= 3; ++kill) {
    Strike(*sword, victim);
    AwaitRespawn(victim);
  }
  ASSERT_EQ(sword->spawnedHeads.size(), 3u);
  const engine::Vec3 base = sword->transform().position();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    engine::Transform& head = sword->spawnedHeads[static_cast<std::size_t>(i)]->transform();
    EXPECT_EQ(head.parent(), &sword->transform());
    const float n = static_cast<float>(i + 1);
    EXPECT_NEAR(head.position().x, base.x, 1e-4f);
    // With the blade turned by 90 degrees its length runs along world y. Trophies sit 0.55 apart
    // in order of kills, so the third is expected 0.55 * 3 = 1.65 above the sword, and 0.03 lower
    // in z.
    EXPECT_NEAR(head.position().y, base.y + 0.55f * n, 1e-4f);
    EXPECT_NEAR(head.position().z, base.z - 0.01f * n, 1e-4f);
    EXPECT_NEAR(head.eulerAngles().z, 90, 1e-3f);
  }
  EXPECT_EQ(sword->currentLevel, 0);
  EXPECT_FALSE(fx->activeSelf());

  const int deaths = Deaths();
  Strike(*sword, victim);
  EXPECT_EQ(Deaths(), deaths + 1);  // the level-up kill kills too
  EXPECT_EQ(sword->currentLevel, 1);
  EXPECT_EQ(sword->currentFishKilled, 0);
  EXPECT_TRUE(sword->spawnedHeads.empty());
  EXPECT_FLOAT_EQ(sword->transform().localScale().x, 1.05f);
  EXPECT_FLOAT_EQ(sword->transform().localScale().y, 1.05f);
  EXPECT_EQ(sword->spriteRenderer->sprite, testing::UpgradedSwordPicture());
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_EQ(fx->GetComponent<engine::ParticleSystem>()->playCount(), 1);
  EXPECT_EQ(Counters(p)->enemyKillCounter, 4);
  Frames(1);
  EXPECT_EQ(CountChildrenNamed(sword->gameObject(), testing::kTrophyName), 0);

  // Brackets the length of the flash: still on about 1.9 s after the level-up, off about 2.1 s
  // after it.
  Seconds(1.9f);
  EXPECT_TRUE(fx->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(SwordTest, KillsPerLevelFollowTheTableAndTheSwordGrowsByEachNewLevel) {
  Fish killer = Enemy({-20, 0});
  Fish victim = Enemy({20, 0});
  Settle();
  Sword* sword = testing::SwordOf(killer);
  ASSERT_NE(sword, nullptr);

  // Kill number at which each level is reached, and the scale it reaches then.
  struct Step {
    // Counted from the start, so the four levels cost 4, 6, 8 and 10 kills.
    int kill;
    int level;
    // Growth adds up by 0.05 times the new level: 1 + 0.05 = 1.05, + 0.10 = 1.15, + 0.15 = 1.3, +
    // 0.20 = 1.5.
    float scale;
  } steps[] = {{4, 1, 1.05f}, {10, 2, 1.15f}, {18, 3, 1.3f}, {28, 4, 1.5f}};
  int kill = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    // Stops one kill short and checks that the level has not come early. For level 2 the loop runs
    // kills 5 to 9, and the strike after it is the tenth.
    while (kill < s.kill - 1) {
      Strike(*sword, victim);
      AwaitRespawn(victim);
      ++kill;
      ASSERT_EQ(sword->currentLevel, s.level - 1) << "kill " << kill;
    }
    Strike(*sword, victim);
    AwaitRespawn(victim);
    ++kill;
    EXPECT_EQ(sword->currentLevel, s.level);
    EXPECT_NEAR(sword->transform().localScale().x, s.scale, 1e-5f);
  }

  // Level 4 holds 11 trophies and then keeps killing without change.
  const int deaths = Deaths();
  // The count starts at 0 after the level-up, so the first eleven strikes fill the blade and the
  // twelfth kills without adding to the count or the trophies.
  for (int i = 0; i < 12; ++i) {
    Strike(*sword, victim);
    AwaitRespawn(victim);
  }
  EXPECT_EQ(Deaths(), deaths + 12);
  EXPECT_EQ(sword->currentLevel, 4);
  EXPECT_EQ(sword->currentFishKilled, 11);
  EXPECT_EQ(sword->spawnedHeads.size(), 11u);
  EXPECT_NEAR(sword->transform().localScale().x, 1.5f, 1e-5f);
}

TEST_F(SwordTest, AnEnemyKillDropsItsTargetAndLeavesThePlayerCountersAlone) {
  Fish p = Player({-20, 0});
  Fish killer = Enemy({0, 0});
  Fish victim = Enemy({20, 0});
  Settle();
  // The target is the player rather than the fish about to die, so the check below shows that a
  // kill clears the target even when the victim is another fish.
  killer.controller->target = &p.root->transform();
  const float boost = m.boost->value();
  Strike(*testing::SwordOf(killer), victim);
  EXPECT_EQ(Deaths(), 1);
  EXPECT_EQ(killer.controller->target.get(), nullptr);
  EXPECT_FLOAT_EQ(m.boost->value(), boost);
  EXPECT_EQ(Counters(p)->enemyKillCounter, 0);
}

TEST_F(SwordTest, RespawnedEnemyKeepsItsSwordTrophiesAndGrowsAgainOnTopOfEarlierGrowth) {
  Fish p = Player({-20, 0});
  Fish enemy = Enemy({20, 0});
  Settle();
  Sword* mine = testing::SwordOf(p);
  Sword* theirs = testing::SwordOf(enemy);
  ASSERT_NE(theirs, nullptr);
  Fish prey = Enemy({40, 0});
  Settle();
  for (int i = 0; i < 5; ++i) {  // level 1 (1.05), then one trophy
    Strike(*theirs, prey);
    AwaitRespawn(prey);
  }
  ASSERT_EQ(theirs->currentLevel, 1);
  ASSERT_EQ(theirs->spawnedHeads.size(), 1u);

  Strike(*mine, enemy);
  AwaitRespawn(enemy);
  EXPECT_EQ(testing::SwordOf(enemy), theirs);
  EXPECT_GE(theirs->currentLevel, 1);
  EXPECT_LE(theirs->currentLevel, 3);
  // The first 1.05 is the growth from before the death, kept and added to. A respawn level of 2
  // gives 1.05 + 0.10 = 1.15; a level of 3 gives 1.05 + 0.15 = 1.2, less than the 1.3 that kills
  // would bring.
  EXPECT_NEAR(theirs->transform().localScale().x, 1.05f + 0.05f * theirs->currentLevel, 1e-5f);
  EXPECT_EQ(theirs->spawnedHeads.size(), 1u);
  EXPECT_EQ(theirs->currentFishKilled, 1);
  EXPECT_EQ(theirs->spriteRenderer->sprite, testing::UpgradedSwordPicture());
}

TEST_F(SwordTest, AFishKilledDuringTheFlashComesBackWithoutTheEffect) {
  Fish p = Player({-20, 0});
  Fish enemy = Enemy({20, 0});
  Fish prey = Enemy({40, 0});
  Settle();
  Sword* theirs = testing::SwordOf(enemy);
  engine::GameObject* fx = testing::EffectOf(enemy);
  for (int i = 0; i < 4; ++i) {
    Strike(*theirs, prey);
    AwaitRespawn(prey);
  }
  // The flash began with the fourth strike and lasts about two seconds; it must have outlived the
  // wait for the prey, or the next kill would not fall within it.
  ASSERT_TRUE(fx->activeSelf());
  Strike(*testing::SwordOf(p), enemy);
  AwaitRespawn(enemy);
  EXPECT_FALSE(fx->activeSelf());
  Seconds(2.5f);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(SwordTest, RespawnSetLevelStillChangesThePictureAtTheNextLevelUp) {
  Fish killer = Enemy({-20, 0});
  Fish victim = Enemy({20, 0});
  Settle();
  Sword* sword = testing::SwordOf(killer);
  sword->SetCurrentLevel(3);  // as a respawn draw of 3 does
  // Setting the level leaves the picture alone; the level-up by kills below is what changes it.
  EXPECT_NE(sword->spriteRenderer->sprite, testing::UpgradedSwordPicture());
  // Going from level 3 to 4 takes ten kills, the step from 18 to 28 in the table test.
  for (int i = 0; i < 10; ++i) {
    Strike(*sword, victim);
    AwaitRespawn(victim);
  }
  EXPECT_EQ(sword->currentLevel, 4);
  EXPECT_EQ(sword->spriteRenderer->sprite, testing::UpgradedSwordPicture());
}

TEST_F(SwordTest, OddContactsNeitherFaultNorCountTwice) {
  Fish p = Player({-20, 0});
  Fish victim = Enemy({20, 0});
  Settle();
  Sword* sword = testing::SwordOf(p);

  // Touching its own fish (should the layers ever allow it) or a collider without a fish.
  e->SendTriggerEnter(sword->gameObject(), *p.collider);
  engine::GameObject* food = testing::MakePickup(*e, "Food", {30, 0});
  e->SendTriggerEnter(sword->gameObject(), *food->GetComponent<engine::Collider2D>());
  EXPECT_TRUE(p.alive());
  EXPECT_EQ(sword->currentFishKilled, 0);

  // A second contact with a fish that already died in this step.
  Strike(*sword, victim);
  Strike(*sword, victim);
  EXPECT_EQ(sword->currentFishKilled, 1);
  EXPECT_EQ(Counters(p)->enemyKillCounter, 1);
  // Placed back on screen while its respawn level is pending, it is not prey yet.
  victim.stats->gameObject().SetActive(true);
  // Active and dead at once: the refusal below must come from the fish being dead, not from its
  // object being switched off.
  ASSERT_TRUE(victim.stats->IsDead());
  Strike(*sword, victim);
  EXPECT_EQ(sword->currentFishKilled, 1) << "no kill, trophy or boost for a fish still dead";
  EXPECT_EQ(Counters(p)->enemyKillCounter, 1);
  AwaitRespawn(victim);

  // A victim without a body to take a head from still counts towards the level-up.
  Stats* bare = testing::MakePrey(*e, {30, 5}, 50);
  Frames(1);
  e->SendTriggerEnter(sword->gameObject(), *bare->GetComponent<engine::Collider2D>());
  EXPECT_EQ(Deaths(), 2);
  EXPECT_EQ(sword->currentFishKilled, 2);
  // Kills and trophies part here: two counted, but one head on the blade.
  EXPECT_EQ(sword->spawnedHeads.size(), 1u);
}

TEST_F(SwordTest, ASwordWithoutAFishKillsNobody) {
  Fish victim = Enemy({20, 0});
  Settle();
  engine::GameObject* loose = e->Instantiate(DatabaseManager::instance->GetSword(0));
  Frames(1);
  Sword* sword = loose->GetComponent<Sword>();
  EXPECT_EQ(sword->ownStats.get(), nullptr);
  Strike(*sword, victim);
  EXPECT_EQ(Deaths(), 0);
  EXPECT_EQ(sword->currentFishKilled, 0);
}

TEST_F(SwordTest, ASwordHungOnTheBodyItselfTakesItsEffectAndNotTheBodysTrail) {
  // Starts from BareEnemy because Enemy would dress the fish at once, before the test has changed
  // where the sword hangs.
  Fish f = testing::BareEnemy(*e, {20, 0});
  auto* data = f.body()->GetComponent<FishData>();
  data->swordPosition = nullptr;  // the sword hangs on the body, beside its trail
  engine::GameObject* trail = e->CreateObject("NormalTrail", f.body());
  // A second particle system next to the sword: a search that began at the sword's parent could
  // pick it up in place of the sword's own effect.
  data->normalTrail = trail->AddComponent<engine::ParticleSystem>();
  testing::DressForSwords(f);
  Settle();
  Sword* sword = testing::SwordOf(f);
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->gameObject().parent(), f.body());
  ASSERT_NE(testing::EffectOf(f), nullptr);
  EXPECT_EQ(sword->swordUpgradeParticles.get(), testing::EffectOf(f));
}

// Records every trigger contact of the sword's object.
class ContactLog : public engine::Behaviour {
 public:
  std::vector<engine::GameObject*> touched;

 protected:
  void OnTriggerEnter(engine::Collider2D& other) override {
    touched.push_back(&other.gameObject());
  }
};

TEST_F(SwordTest, InThePhysicsWorldASwordTouchesOtherFishButNeverItsOwn) {
  Fish killer = Enemy({0, 0});
  Settle();
  Sword* sword = testing::SwordOf(killer);
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->gameObject().layer(), Layers::Sword);
  // Sits on the same object as the Sword, so it is told of the same contacts.
  auto* log = sword->gameObject().AddComponent<ContactLog>();
  // With the shield up, a contact with its own body would do no harm, and the alive check below
  // would prove nothing.
  killer.stats->immune = false;
  // The blade lies across the fish's own body and food sensor.
  sword->transform().SetPosition(killer.root->transform().position());
  Frames(5);
  EXPECT_TRUE(log->touched.empty());
  EXPECT_TRUE(killer.alive());

  Fish victim = Enemy({30, 0});
  Settle();
  victim.stats->immune = false;
  // Puts the victim 0.8 along the blade and leaves the contact to the physics step instead of
  // sending it.
  victim.root->transform().SetPosition(sword->transform().position() +
                                       sword->transform().right() * 0.8f);
  Frames(2);
  ASSERT_FALSE(log->touched.empty());
  for (engine::GameObject* o : log->touched) EXPECT_EQ(o, victim.root);
  EXPECT_EQ(Deaths(), 1);
  EXPECT_TRUE(killer.alive());
  EXPECT_EQ(sword->currentFishKilled, 1);
}

}  // namespace
}  // namespace deepfin
