/*
 * Finds or builds the run's audio player and plays its clips. Ensure instantiates the registered
 * template, whose Build adds the component; Awake then publishes it and fills in clips, mix and
 * sources. Music goes through loopSource, while the effects share oneShotSource.
 */
#include "presentation/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundBank.h"

namespace deepfin {

void RegisterSoundTemplates(engine::Engine& e) {
  e.resources().Register(engine::MakeTemplate(SoundManager::kTemplateName, SoundManager::Build));
}

SoundManager* SoundManager::Ensure() {
  if (instance) return instance.get();
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  // One still waiting for its Awake (built inside a scene's construction scope) counts too.
  if (auto* waiting = e->FindObjectOfType<SoundManager>(true)) return waiting;
  engine::Template t = e->resources().Find(kTemplateName);
  if (!t) {
    RegisterSoundTemplates(*e);
    t = e->resources().Find(kTemplateName);
  }
  engine::GameObject* o = e->Instantiate(t);
  // instance is still empty if the new object's Awake has been held back, so the component is then
  // read from the object itself.
  return instance ? instance.get() : o->GetComponent<SoundManager>();
}

void SoundManager::Build(engine::GameObject& o) {
  o.AddComponent<SoundManager>();
}

void SoundManager::Awake() {
  // A second copy skips publishing and the keep-alive, but still gets its own clips, mix and
  // sources below.
  if (!instance) {
    instance.Of(engine()) = this;
    engine().DontDestroyOnLoad(&gameObject());
  }
  if (!bossSound) bossSound = SoundBank::Boss();
  if (!bossEatSound) bossEatSound = SoundBank::BossEat();
  if (!themeSound) themeSound = SoundBank::Theme();
  if (!masterMixer) {
    masterMixer = std::make_shared<engine::AudioMixerGroup>();
    masterMixer->name = "Master";
  }
  if (!loopSource) {
    loopSource = gameObject().AddComponent<engine::AudioSource>();
    loopSource->loop = true;
    loopSource->volume = 0.6f;
    loopSource->clip = themeSound;
  }
  if (!oneShotSource) oneShotSource = gameObject().AddComponent<engine::AudioSource>();
  // Both sources exist by this point, so neither pointer is null. An output set beforehand is
  // kept.
  for (engine::AudioSource* s : {loopSource.get(), oneShotSource.get()})
    if (!s->output) s->output = masterMixer;
}

void SoundManager::PlayTheme() {
  if (!loopSource) return;
  loopSource->clip = themeSound;
  loopSource->Play();
}

void SoundManager::PlayBossSound() {
  if (!SettingsPanel::isSound || !oneShotSource) return;
  oneShotSource->PlayOneShot(bossSound);
}

void SoundManager::PlayBossEatSound() {
  ++bossEatSounds;
  SoundManager* m = instance.get();
  if (!SettingsPanel::isSound || !m || !m->oneShotSource) return;
  m->oneShotSource->PlayOneShot(m->bossEatSound);
}

void SoundManager::PlayDelay(const engine::Clip& clip, float delay) {
  if (!SettingsPanel::isSound || !oneShotSource) return;
  // PlayDelayed takes no clip argument, so the source's own clip has to be set first.
  oneShotSource->clip = clip;
  oneShotSource->PlayDelayed(delay);
}

}  // namespace deepfin
