#pragma once
// The one music and effects player of the run. The first SoundManager to wake becomes
// `instance` and survives scene loads; a later copy is left alone as an ordinary scene object,
// so a scene that holds one must be built only once per run (Ensure() takes care of that).
//
// The effect operations are silent while SettingsPanel::isSound is off; PlayTheme does not
// consult the music switch, which SettingsPanel applies to loopSource itself.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace deepfin {

class SoundManager : public engine::Behaviour {
 public:
  static constexpr const char* kTemplateName = "Managers/SoundManager";

  static inline const engine::EngineStatic<engine::Ref<SoundManager>> instance;
  // Times the boss's eating sound was asked for this run, heard or not.
  static inline const engine::EngineStatic<int> bossEatSounds{0};

  engine::Clip bossSound;
  engine::Clip bossEatSound;
  engine::Clip themeSound;
  std::shared_ptr<engine::AudioMixerGroup> masterMixer;
  engine::Ref<engine::AudioSource> loopSource;     // the music, looping
  engine::Ref<engine::AudioSource> oneShotSource;  // the effects

  // The live instance, else a new one from the template (registered on the way if need be).
  // nullptr only without an engine.
  static SoundManager* Ensure();
  // Template body: the manager with both players and the synthesised clips on `o`.
  static void Build(engine::GameObject& o);

  // loopSource plays themeSound from its start.
  void PlayTheme();
  // If sound is on, bossSound once on oneShotSource.
  void PlayBossSound();
  // The boss ate the player: if sound is on and a manager exists, bossEatSound once on its
  // oneShotSource. Callable without a manager.
  static void PlayBossEatSound();
  // If sound is on, oneShotSource plays `clip` after `delay` real seconds, replacing what it
  // played before. A negative or NaN delay plays at once.
  void PlayDelay(const engine::Clip& clip, float delay);

 protected:
  // Publishes the first manager and keeps it across loads; fills whatever the scene left
  // unset: the synthesised clips, a "Master" mix and the two players on this object.
  void Awake() override;
};

// Registers "Managers/SoundManager".
void RegisterSoundTemplates(engine::Engine& e);

}  // namespace deepfin
