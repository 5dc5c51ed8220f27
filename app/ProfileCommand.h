#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Runs `deepfin profile ...` (options.profile must be set) against the profile in the data
// folder, creating the folder and an empty profile if there are none. Results go to `out`,
// messages to `err`. Returns the process exit code: 0 done, 1 the folder or profile cannot be
// used or the key is absent, 2 the request is refused (bad VALUE, reset without --yes).
int RunProfileCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
