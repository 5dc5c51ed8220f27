// The sound and control switches, the sound manager and a fish's sounds, headless: what plays
// is read from the sound players' state.
#include "presentation/SettingsPanel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "presentation/PlayerSounds.h"
#include "presentation/SoundBank.h"
#include "presentation/SoundManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using engine::GameObject;
using testing::EngineFixture;

// Gives the tests a panel built by hand and short ways to the manager's two sound players, one for
// the looping theme and one for effects. Music and Effects dereference SoundManager::instance, so
// a test has to call SoundManager::Ensure before using them; tests of the switches alone do
// without a manager.
class SettingsPanelTest : public EngineFixture {
 protected:
  // A panel with its eight toggle objects, as the menu holds it.
  SettingsPanel* MakePanel() {
    GameObject* o = e->CreateObject("SettingsPanel");
    auto* p = o->AddComponent<SettingsPanel>();
    auto toggle = [&](const char* name) { return engine::Ref(e->CreateObject(name, o)); };
    p->soundToggleOn = toggle("soundToggleOn");
    p->soundToggleOff = toggle("soundToggleOff");
    p->musicToggleOn = toggle("musicToggleOn");
    p->musicToggleOff = toggle("musicToggleOff");
    p->leftToggleOn = toggle("leftToggleOn");
    p->leftToggleOff = toggle("leftToggleOff");
    p->rightToggleOn = toggle("rightToggleOn");
    p->rightToggleOff = toggle("rightToggleOff");
    return p;
  }
  // Which toggles show, in the order sound on/off, music on/off, left on/off, right on/off.
  static std::string Shown(const SettingsPanel& p) {
    // Each pair reads 10 for on and 01 for off. Left and right are opposites, so everything on
    // with the left layout gives 10101001, and everything off with the right layout gives
    // 01010110.
    std::string s;
    for (const auto* t : {&p.soundToggleOn, &p.soundToggleOff, &p.musicToggleOn, &p.musicToggleOff,
                          &p.leftToggleOn, &p.leftToggleOff, &p.rightToggleOn, &p.rightToggleOff})
      s += (*t)->activeSelf() ? '1' : '0';
    return s;
  }
  engine::AudioSource& Music() { return *SoundManager::instance->loopSource; }
  engine::AudioSource& Effects() { return *SoundManager::instance->oneShotSource; }
};

TEST_F(SettingsPanelTest, FirstRunWritesOnAndLeftShowsThemAndStartsTheMusic) {
  ASSERT_NE(SoundManager::Ensure(), nullptr);
  SettingsPanel* p = MakePanel();
  // The flags stay off until StartingSettings has read the profile, even though the first-run
  // default is on.
  EXPECT_FALSE(SettingsPanel::isSound || SettingsPanel::isMusic || SettingsPanel::isLeft);
  EXPECT_FALSE(Music().isPlaying());  // nothing plays before the settings are known
  p->StartingSettings();
  for (const char* key : {"Sound", "Music", "isLeft"}) EXPECT_EQ(store().GetInt(key), 1) << key;
  EXPECT_TRUE(SettingsPanel::isSound && SettingsPanel::isMusic && SettingsPanel::isLeft);
  EXPECT_EQ(Shown(*p), "10101001");
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(Music().loop);
  EXPECT_EQ(Music().clip, SoundBank::Theme());
}

TEST_F(SettingsPanelTest, OnlyAStoredOneReadsAsOnAndStoredValuesAreLeftAsTheyAre) {
  struct Case {
    int sound, music, left;
    std::string shown;
  };
  // A switch is on only when exactly 1 is stored. {-1, 1, 7} therefore means sound off (01), music
  // on (10), left off (01) and right on (10): 01100110.
  const Case cases[] = {
      {0, 0, 0, "01010110"},
      {1, 0, 1, "10011001"},
      {2, 2, 2, "01010110"},
      {-1, 1, 7, "01100110"},
  };
  // One panel goes through all the cases, so StartingSettings has to read the store afresh and
  // undo the toggles of the case before.
  SettingsPanel* p = MakePanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    store().SetInt("Sound", c.sound);
    store().SetInt("Music", c.music);
    store().SetInt("isLeft", c.left);
    p->StartingSettings();
    EXPECT_EQ(Shown(*p), c.shown);
    EXPECT_EQ(SettingsPanel::isSound, c.sound == 1);
    EXPECT_EQ(SettingsPanel::isMusic, c.music == 1);
    EXPECT_EQ(SettingsPanel::isLeft, c.left == 1);
    // Only a missing key gets a default; values such as 2, -1 or 7 read as off but are not tidied
    // to 0.
    EXPECT_EQ(store().GetInt("Sound"), c.sound);
    EXPECT_EQ(store().GetInt("isLeft"), c.left);
  }
  store().SetString("Sound", "on");  // a value of the wrong type is off as well
  p->StartingSettings();
  EXPECT_FALSE(SettingsPanel::isSound);
}

TEST_F(SettingsPanelTest, ButtonsFlipTheSwitchesShowThemAndStoreThem) {
  SettingsPanel* p = MakePanel();
  p->StartingSettings();
  // The buttons hang on an object of their own, so they can still be pressed after the panel is
  // destroyed below.
  GameObject* buttons = e->CreateObject("buttons");
  auto button = [&](const char* name) {
    return e->CreateObject(name, buttons)->AddComponent<engine::Button>();
  };
  engine::Button* sound = button("sound");
  engine::Button* music = button("music");
  engine::Button* left = button("left");
  engine::Button* right = button("right");
  // Sound and music each flip their switch, while left and right each choose a side, so those two
  // do not toggle.
  p->Wire(sound, music, left, right);
  const engine::PointerEvent click;

  sound->OnPointerClick(click);
  EXPECT_FALSE(SettingsPanel::isSound);
  EXPECT_EQ(store().GetInt("Sound"), 0);
  music->OnPointerClick(click);
  EXPECT_FALSE(SettingsPanel::isMusic);
  EXPECT_EQ(store().GetInt("Music"), 0);
  right->OnPointerClick(click);
  EXPECT_FALSE(SettingsPanel::isLeft);
  EXPECT_EQ(store().GetInt("isLeft"), 0);
  EXPECT_EQ(Shown(*p), "01010110");
  right->OnPointerClick(click);  // choosing the side already chosen changes nothing
  EXPECT_EQ(Shown(*p), "01010110");
  left->OnPointerClick(click);
  sound->OnPointerClick(click);
  music->OnPointerClick(click);
  EXPECT_EQ(Shown(*p), "10101001");
  for (const char* key : {"Sound", "Music", "isLeft"}) EXPECT_EQ(store().GetInt(key), 1) << key;

  // Destroyed at once rather than at the end of a frame, so the next click already meets a missing
  // panel.
  e->DestroyImmediate(&p->gameObject());
  sound->OnPointerClick(click);  // a panel that is gone is not called
  // Sound was on before this click; a handler that still ran would have flipped it off.
  EXPECT_TRUE(SettingsPanel::isSound);
}

TEST(SettingsPanelRuns, TheSwitchesPersistToTheNextRun) {
  std::string dir = (std::filesystem::temp_directory_path() / "deepfin-settings-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const auto file = std::filesystem::path(dir) / "profile.sqlite";
  // Run 0 changes two switches and run 1 only reads them. The store and engine belong to the loop
  // body, so the second run opens the file again and sees what the first one committed.
  for (int run = 0; run < 2; ++run) {
    engine::Engine::Options o;
    o.store = engine::ProfileStore::Open(file);
    ASSERT_NE(o.store, nullptr);
    engine::Engine e(std::move(o));
    auto* p = e.CreateObject("SettingsPanel")->AddComponent<SettingsPanel>();
    p->StartingSettings();
    if (run == 0) {
      // Sound goes from its default 1 to 0, and false chooses the right side. Music is left alone,
      // so run 1 must find the stored default.
      p->SoundChange();
      p->LayoutChange(false);
      e.Step(0.02f);  // the frame's end commits the profile
    } else {
      EXPECT_FALSE(SettingsPanel::isSound);
      EXPECT_TRUE(SettingsPanel::isMusic);
      EXPECT_FALSE(SettingsPanel::isLeft);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SettingsPanelTest, TheMusicSwitchHoldsTheThemeAndLetsItGoOnWhereItWas) {
  SoundManager::Ensure();
  SettingsPanel* p = MakePanel();
  p->StartingSettings();
  Seconds(1);
  // The theme is already playing, so this second call must not start it from the top: its time
  // stays near 1.
  p->StartingSettings();  // back in the menu after a match
  EXPECT_NEAR(Music().time(), 1, 0.05);
  p->MusicChange();
  EXPECT_FALSE(Music().isPlaying());
  p->SoundChange();  // the sound switch does not touch the music
  p->SoundChange();
  EXPECT_FALSE(Music().isPlaying());
  // Time spent switched off does not count: the theme is held at 1 s and goes on from there, not
  // from 3.
  Seconds(2);
  p->MusicChange();
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_NEAR(Music().time(), 1, 0.05) << "on again, it goes on from where it was";
  Seconds(0.5f);
  p->SoundChange();
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_NEAR(Music().time(), 1.5, 0.05);
  // The theme is now held at about 1.5 s, and that place has to outlast the StartingSettings call
  // made while the music is off.
  p->MusicChange();
  p->StartingSettings();  // music off: the menu does not start it
  EXPECT_FALSE(Music().isPlaying());
  store().SetInt("Music", 1);  // switched on elsewhere (the profile command) before the menu
  p->StartingSettings();
  EXPECT_NEAR(Music().time(), 1.5, 0.05);
}

TEST_F(SettingsPanelTest, MusicSwitchedOnBeforeItEverPlayedStartsFromTheTop) {
  // Stored before StartingSettings first runs, so the theme is not started and has no place to go
  // on from.
  store().SetInt("Music", 0);
  SoundManager::Ensure();
  SettingsPanel* p = MakePanel();
  p->StartingSettings();
  Seconds(1);
  EXPECT_FALSE(Music().isPlaying());
  p->MusicChange();
  EXPECT_TRUE(Music().isPlaying());
  // The second that passed with the music off is not counted.
  EXPECT_FLOAT_EQ(Music().time(), 0);
}

TEST_F(SettingsPanelTest, EnsureBuildsOneManagerEvenWhileASceneIsBeingBuilt) {
  SoundManager* first = nullptr;
  {
    engine::Engine::ConstructionScope scope(*e);
    first = SoundManager::Ensure();
    // The scene is still under construction here, so the second call has to find the manager made
    // by the first without waiting for the scope to end.
    EXPECT_EQ(SoundManager::Ensure(), first);
  }
  // Counted once the scope has closed, so that a manager added late would show as well.
  EXPECT_EQ(e->FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(SoundManager::instance.get(), first);
}

// ---- the sound manager and a fish's sounds --------------------------------------------

class SoundsTest : public SettingsPanelTest {
 protected:
  void SetUp() override {
    SettingsPanelTest::SetUp();
    manager = SoundManager::Ensure();
    GameObject* fish = e->CreateObject("Player");
    sounds = fish->AddComponent<PlayerSounds>();
    // One frame passes so that the engine has stepped the new components before a test uses them.
    Frames(1);
  }
  // Takes the path of a stored choice: the value goes into the profile and a new panel reads it.
  // Music has no stored value in these tests, so the same call switches it on by default and
  // starts the theme.
  void SetSound(bool on) {
    store().SetInt("Sound", on ? 1 : 0);
    MakePanel()->StartingSettings();
  }
  // Asks for sounds on the fish's own player and on the manager's, one of them delayed. The
  // delayed clip is due after 0.2 s, so a test has to let more time than that pass before it
  // checks for silence.
  void PlayEverything() {
    sounds->EnemyEatSound();
    sounds->TransformSound();
    manager->PlayBossSound();
    SoundManager::PlayBossEatSound();
    manager->PlayDelay(SoundBank::Boss(), 0.2f);
  }
  SoundManager* manager = nullptr;
  PlayerSounds* sounds = nullptr;
};

TEST_F(SoundsTest, WithSoundOffNoEffectPlaysAndTheMusicIsLeftToItsOwnSwitch) {
  SetSound(false);
  PlayEverything();
  Seconds(0.3f);
  EXPECT_EQ(sounds->audioSource->oneShotCount(), 0);
  EXPECT_FALSE(sounds->audioSource->isPlaying());
  EXPECT_EQ(Effects().oneShotCount(), 0);
  EXPECT_FALSE(Effects().isPlaying());
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(SoundManager::bossEatSounds, 1);  // asked for, not heard
}

TEST_F(SoundsTest, WithSoundOnEachEffectPlaysOnItsPlayer) {
  SetSound(true);
  // The fish plays through the AudioSource on its own object, apart from the manager's effects
  // player, so the two are counted separately.
  ASSERT_EQ(sounds->audioSource.get(), sounds->GetComponent<engine::AudioSource>());

  // The clip starts after a short delay: it is still waiting at 0.08 s and plays by 0.12 s.
  sounds->TransformSound();
  EXPECT_TRUE(sounds->audioSource->isWaiting());
  Seconds(0.08f);
  EXPECT_TRUE(sounds->audioSource->isWaiting());
  Seconds(0.04f);
  EXPECT_FALSE(sounds->audioSource->isWaiting());
  EXPECT_TRUE(sounds->audioSource->isPlaying());
  EXPECT_EQ(sounds->audioSource->clip, SoundBank::Transform());

  manager->PlayBossSound();
  EXPECT_EQ(Effects().lastOneShot(), SoundBank::Boss());
  SoundManager::PlayBossEatSound();
  EXPECT_EQ(Effects().lastOneShot(), SoundBank::BossEat());
  // Just the boss sound and the boss eating sound; the fish's transform sound went to its own
  // player.
  EXPECT_EQ(Effects().oneShotCount(), 2);

  manager->PlayDelay(SoundBank::EatEnemy(), 0.5f);
  manager->PlayDelay(SoundBank::Transform(), 0.25f);  // replaces the one still waiting
  Seconds(0.3f);
  EXPECT_EQ(Effects().clip, SoundBank::Transform());
  EXPECT_TRUE(Effects().isPlaying() && !Effects().isWaiting());
  // Now 0.6 s after the requests, past the 0.5 s at which EatEnemy was due. The clip is still
  // Transform, so the earlier request was dropped and not merely put off.
  Seconds(0.3f);
  EXPECT_EQ(Effects().clip, SoundBank::Transform());

  // Even odds between the two eating sounds, drawn apart from the game's seeded stream.
  engine::Random twin(12345);
  // The value the game's stream should give next. If the eating sounds drew from e->random(), the
  // 400 draws below would move that stream on and the last check would fail.
  const float expected = twin.Value();
  int first = 0;
  constexpr int kEats = 400;
  for (int i = 0; i < kEats; ++i) {
    sounds->EnemyEatSound();
    const engine::Clip& c = sounds->audioSource->lastOneShot();
    ASSERT_TRUE(c == SoundBank::EatEnemy() || c == SoundBank::EatEnemy2());
    first += c == SoundBank::EatEnemy();
  }
  // 150 to 250 of the 400 may be the first sound. With even odds the standard deviation is 10, so
  // a fair draw practically stays inside these five deviations.
  EXPECT_NEAR(first, kEats / 2, kEats / 8);
  EXPECT_FLOAT_EQ(e->random().Value(), expected);
}

TEST_F(SoundsTest, TheFirstManagerIsTheOneThatSurvivesSceneLoads) {
  // Both scenes are empty, so a manager found after a load has survived it and was not built by
  // the scene.
  e->RegisterScene("MainMenu", [](engine::Engine&) {});
  e->RegisterScene("IOMode", [](engine::Engine&) {});
  ASSERT_TRUE(e->LoadSceneNow("MainMenu"));
  ASSERT_EQ(SoundManager::instance.get(), manager);
  SettingsPanel* p = MakePanel();
  p->StartingSettings();
  ASSERT_TRUE(Music().isPlaying());

  // Added by hand, past Ensure. It must not take over instance, and its loop player has to stay
  // silent or the theme would be heard twice.
  auto* second = e->CreateObject("SoundManager")->AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::instance.get(), manager);
  EXPECT_EQ(SoundManager::Ensure(), manager);
  EXPECT_FALSE(second->destroyed());  // left alone, not published
  EXPECT_FALSE(second->loopSource->isPlaying());

  Seconds(0.5f);
  ASSERT_TRUE(e->LoadSceneNow("IOMode"));
  ASSERT_EQ(SoundManager::instance.get(), manager);
  EXPECT_TRUE(Music().isPlaying());
  // Near 0.5 and not 0: the load neither stopped the theme nor started it again.
  EXPECT_NEAR(Music().time(), 0.5, 0.05);
}

TEST(SoundBankTest, ClipsAreShortFullAndClickFreeAndTheThemeLoopsSeamlessly) {
  struct Case {
    const engine::Clip* clip;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {&SoundBank::EatEnemy(), 0.1f, 0.4f},  {&SoundBank::EatEnemy2(), 0.1f, 0.4f},
      {&SoundBank::Transform(), 0.3f, 1.0f}, {&SoundBank::Boss(), 0.5f, 2.0f},
      {&SoundBank::BossEat(), 0.3f, 1.0f},   {&SoundBank::Theme(), 6.0f, 20.0f}};
  for (const Case& c : cases) {
    // The case holds a pointer to a handle, hence the two dereferences.
    const engine::AudioClip& clip = **c.clip;
    SCOPED_TRACE(clip.name());
    EXPECT_GE(clip.length(), c.minSeconds);
    EXPECT_LE(clip.length(), c.maxSeconds);
    EXPECT_EQ(clip.sampleRate(), SoundBank::kRate);
    const auto& pcm = clip.pcm();
    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // A third of full scale is 10922, so a clip that is silent or very quiet fails here.
    EXPECT_GT(peak, 32767 / 3);
    EXPECT_LT(peak, 32767);  // headroom: never clipped
    // A jump between neighbouring frames (or across the loop point) is heard as a click.
    const std::size_t n = pcm.size();
    int jump = 0;
    // The difference of two 16-bit samples is computed as int, so even a swing across the full
    // range does not wrap. The limit is 8191.
    for (std::size_t i = 1; i < n; ++i) jump = std::max(jump, std::abs(pcm[i] - pcm[i - 1]));
    EXPECT_LT(jump, 32767 / 4);
    // Told apart by address, which relies on Theme() returning a reference to the same object on
    // each call.
    if (c.clip == &SoundBank::Theme()) {
      // The last sample runs into the first when the theme loops, so the two may differ by less
      // than 655 but need not be near zero.
      EXPECT_LT(std::abs(pcm.front() - pcm.back()), 32767 / 50);
    } else {
      // These clips start from silence and end in it, so each end has to be near zero by itself.
      EXPECT_LT(std::abs(pcm.front()), 32767 / 50);
      EXPECT_LT(std::abs(pcm.back()), 32767 / 50);
    }
  }
}

}  // namespace
}  // namespace deepfin
