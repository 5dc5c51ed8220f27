/*
 * Keeps three switches in step across static flags, the profile store and pairs of toggle objects.
 * StartingSettings loads the flags from the store; after that each change handler updates its
 * flag, stores it as 1 or 0 and shows its pair again. Fullscreen has neither flag nor key and is
 * read from the display whenever its pair is shown. The music switch also pauses or resumes
 * SoundManager's loop source.
 */
#include "presentation/SettingsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "presentation/SoundManager.h"
#include "profile/Constants.h"

namespace deepfin {
namespace {

void SettingsShowPair(const engine::Ref<engine::GameObject>& on,
                      const engine::Ref<engine::GameObject>& off, bool state) {
  engine::SetActive(on, state);
  engine::SetActive(off, !state);
}

// Null without a SoundManager or a loop source; callers then leave playback alone, while the flag
// is still changed and stored.
engine::AudioSource* SettingsMusicPlayer() {
  SoundManager* m = SoundManager::instance.get();
  return m ? m->loopSource.get() : nullptr;
}

// The theme goes on where the music switch held it, else starts from its first bar unless it
// already plays.
void SettingsPlayMusic() {
  engine::AudioSource* music = SettingsMusicPlayer();
  if (!music) return;
  // The pause is tested first, so that a held theme resumes instead of being started over by
  // PlayTheme.
  if (music->isPaused())
    music->Resume();
  else if (!music->isPlaying())
    SoundManager::instance->PlayTheme();
}

}  // namespace

void SettingsPanel::StartingSettings() {
  engine::ProfileStore& s = engine().store();
  // Must run before the reads below: with an empty store, all three flags then load as true.
  for (const char* key : {Constants::soundPref, Constants::musicPref, Constants::leftHandedPref})
    if (!s.HasKey(key)) s.SetInt(key, 1);
  isSound = s.GetInt(Constants::soundPref) == 1;
  isMusic = s.GetInt(Constants::musicPref) == 1;
  isLeft = s.GetInt(Constants::leftHandedPref) == 1;
  ShowSound();
  ShowMusic();
  ShowLayout();
  ShowFullscreen();
  // The menu starts again after every match; a theme already playing carries on rather than
  // jumping back to its first bar.
  if (isMusic) SettingsPlayMusic();
}

void SettingsPanel::SoundChange() {
  isSound = !isSound;
  ShowSound();
  engine().store().SetInt(Constants::soundPref, isSound ? 1 : 0);
}

void SettingsPanel::MusicChange() {
  isMusic = !isMusic;
  ShowMusic();
  engine().store().SetInt(Constants::musicPref, isMusic ? 1 : 0);
  if (isMusic) {
    SettingsPlayMusic();
  } else if (engine::AudioSource* music = SettingsMusicPlayer()) {
    music->Pause();
  }
}

void SettingsPanel::LayoutChange(bool left) {
  isLeft = left;
  engine().store().SetInt(Constants::leftHandedPref, left ? 1 : 0);
  ShowLayout();
}

void SettingsPanel::FullscreenChange() {
  if (engine::DisplayMode* d = engine().platform().display.get())
    d->SetFullscreen(!d->Fullscreen());
  // Reads the display back rather than assuming the request took effect.
  ShowFullscreen();
}

void SettingsPanel::Update() {
  // F11 switches behind the panel's back; the pair shows what holds now.
  const engine::GameObject* on = fullscreenToggleOn.get();
  // Tests the parent, because the toggle itself is inactive whenever fullscreen is off.
  if (on && on->parent() && on->parent()->activeInHierarchy()) ShowFullscreen();
}

void SettingsPanel::ShowFullscreen() {
  const engine::DisplayMode* d = engine().platform().display.get();
  // A platform without a display switch shows the off object.
  SettingsShowPair(fullscreenToggleOn, fullscreenToggleOff, d && d->Fullscreen());
}

void SettingsPanel::ShowSound() {
  SettingsShowPair(soundToggleOn, soundToggleOff, isSound);
}

void SettingsPanel::ShowMusic() {
  SettingsShowPair(musicToggleOn, musicToggleOff, isMusic);
}

void SettingsPanel::ShowLayout() {
  SettingsShowPair(leftToggleOn, leftToggleOff, isLeft);
  // The pair is passed swapped: with `isLeft` true, leftToggleOn and rightToggleOff show; with
  // false, leftToggleOff and rightToggleOn.
  SettingsShowPair(rightToggleOff, rightToggleOn, isLeft);
}

void SettingsPanel::Wire(engine::Button* sound, engine::Button* music, engine::Button* left,
                         engine::Button* right, engine::Button* fullscreen) {
  // The handlers capture a Ref rather than `this`, so a click after the panel is gone does
  // nothing.
  engine::Ref<SettingsPanel> self(this);
  if (sound)
    sound->onClick.Add([self] {
      if (self) self->SoundChange();
    });
  if (music)
    music->onClick.Add([self] {
      if (self) self->MusicChange();
    });
  if (left)
    left->onClick.Add([self] {
      if (self) self->LayoutChange(true);
    });
  if (right)
    right->onClick.Add([self] {
      if (self) self->LayoutChange(false);
    });
  if (fullscreen)
    fullscreen->onClick.Add([self] {
      if (self) self->FullscreenChange();
    });
}

}  // namespace deepfin
