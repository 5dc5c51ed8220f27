#pragma once
// Scene registration: the start-up scene, the main menu and the three match scenes, in build
// order.

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace deepfin {

struct LaunchSettings;

void RegisterScenes(engine::Engine& e, const LaunchSettings& settings);

// Scene builders, also used by tests.
void BuildStartupScene(engine::Engine& e, const LaunchSettings& settings);
// `afterMatch`: the visit a match led back to, whose main panel the keys of play must not answer.
void BuildMenuScene(engine::Engine& e, bool afterMatch = false);
// The sound manager, and the settings read from the profile on the scene's first frame (music
// starts if it is on); the sound, music and stick-side switches are shown on `canvas` when asked.
void AddSoundSettings(engine::Engine& e, engine::GameObject* canvas, bool showToggles);
// The services kept across scene loads (rewarded videos with the loading cover, the loading
// overlay and the offline panel, the review prompt), on one new object; inactive unless `active`.
engine::GameObject* MakeServices(engine::Engine& e, bool active);
// The services, made once and active: for a scene opened without the start-up scene.
void EnsureServices(engine::Engine& e);
// The banner shown over every scene while the profile cannot be saved; made once at start.
void BuildStorageNotice(engine::Engine& e);
// Over a newly built scene, under the loading cover: a veil that clears once the cover has
// gone, so the scene fades in rather than popping up.
inline constexpr int kSceneFadeOrder = 99;
void BuildSceneFade(engine::Engine& e);
// With `bot`, a computer player steers the player's fish. A `crowd` above 0 fills an arena
// match with that many enemies at once, in an arena grown to keep its densities.
void BuildMatchScene(engine::Engine& e, bool bot = false, int crowd = 0);

}  // namespace deepfin
