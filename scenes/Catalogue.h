#pragma once
// The authored catalogue: every fish body, crown and sword in its fixed order, each built from
// its look (the pictures are painted in CatalogueArt.h). An item's index is its identity in the
// profile, the shop and the rewards, so entries are only ever appended.

#include <string>

#include "engine/render/Sprite.h"
#include "profile/DatabaseManager.h"

namespace engine {
class Engine;
}

namespace deepfin {

namespace art {
struct FishLook;
}

// The game's catalogue, built on first use and kept for the life of the process.
const Database& CatalogueDatabase();

// The picture of catalogue item `index` for the menus (shop entries, rewards); null outside the
// list.
engine::Sprite FishIcon(int index);
engine::Sprite CrownIcon(int index);
engine::Sprite SwordIcon(int index);
// The name of catalogue item `index` ("Azure", "Silver"); null outside the list.
const char* FishName(int index);
const char* CrownName(int index);
const char* SwordName(int index);
// The look catalogue fish `index` is painted from; null outside the list.
const art::FishLook* FishLookAt(int index);

// Checks the catalogue's invariant by building each body once on `e`: every body template
// carries a FishData whose fishID is its index; there are at least 15 fish (fish 14 is the
// results screen's reward, and changing into another fish needs two); the crown and sword
// lists are not empty and every sword carries a Sword. Returns a message naming the first
// fault, or empty when the catalogue is sound.
std::string CheckCatalogue(engine::Engine& e, const Database& db);

// Registers the template "Managers/DatabaseManager" (a DatabaseManager over
// CatalogueDatabase()) and checks the catalogue. A non-empty result is a start-up error: the
// game cannot run with it.
std::string RegisterCatalogue(engine::Engine& e);

}  // namespace deepfin
