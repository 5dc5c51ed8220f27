#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Runs `deepfin consent get|set` (options.consent must be set) on the consent record of the data
// folder: get prints granted, denied or "not asked"; set keeps the answer, which the next start
// hands on. Returns 0, or 1 when the record cannot be read or written.
int RunConsentCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
