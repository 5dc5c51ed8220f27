#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Runs the game: headless (frames stepped as fast as possible at 60 per second of game clock)
// or in a window. Returns the process exit code; messages for the player go to `err`.
int RunGame(const Options& options, std::ostream& err);

}  // namespace app
