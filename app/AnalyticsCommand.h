#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Runs `deepfin analytics`: one line per event recorded in the data folder's profile, oldest
// first ("<UTC time> <name>"). Returns 0, or 1 when the profile cannot be read.
int RunAnalyticsCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
