#pragma once
// Sword fights for tests: a catalogue whose one sword is built as the match scenes build
// theirs (a trigger box on the Sword layer along +x, a picture and an upgraded picture), and
// fish dressed for it: a trophy head on the body's data and an inactive level-up effect under
// the body's sword anchor. Set a sword mode before building the fish; each one hangs its sword
// on its first frame.

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}

namespace deepfin {
class Sword;
}

namespace deepfin::testing {

struct Fish;

// Replaces the catalogue manager's data with the sword catalogue.
void InstallSwordCatalogue(engine::Engine& e);
// The head template's copies are named this.
inline constexpr const char* kTrophyName = "Head";
// The catalogue sword's upgraded picture.
engine::Sprite UpgradedSwordPicture();

// Gives the fish's body a head and an inactive effect under its sword anchor, when missing.
void DressForSwords(Fish& f);
// The sword the fish carries, or nullptr before its first frame.
Sword* SwordOf(const Fish& f);
// The level-up effect DressForSwords placed.
engine::GameObject* EffectOf(const Fish& f);

}  // namespace deepfin::testing
