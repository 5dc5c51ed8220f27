#pragma once
// Helpers for tests of the menu as the game builds it.

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"

namespace deepfin {
class MenuManager;
}

namespace deepfin::testing {

// A UTC date-time.
engine::DateTime At(int y, int m, int d, int h = 12, int mi = 0, int s = 0);
// Starts the game on `e` and runs 0.02 s frames until the menu has opened and had its first
// frames. The menu's manager, or nullptr when it did not open.
MenuManager* StartOnTheMenu(engine::Engine& e);
// The server clock announces `when` as the current time, as a finished fetch does.
void AnnounceServerTime(engine::DateTime when);
// The reveal card of the open scene as the player reads it, its parts joined by " | ": the
// title, the name, the rarity (when shown), the note (when shown) and the buttons shown, e.g.
// "A new crown! | Silver crown | Common | Yours to wear | Wear OK". Empty while no card is up.
std::string RevealShown();

}  // namespace deepfin::testing
