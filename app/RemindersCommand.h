#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace engine {
class ProcessRunner;
}

namespace app {

// Runs `deepfin reminders` (options.reminders must be set) on the data folder's schedule: lists
// the pending reminders by fire time ("<local time>  <title>: <text>", with the timer that holds
// it), or shows reminder ID through the session's notification service with `runner`. Returns 0,
// or 1 when the schedule cannot be read or the reminder not shown.
int RunRemindersCommand(const Options& options, engine::ProcessRunner& runner, std::ostream& out,
                        std::ostream& err);

}  // namespace app
