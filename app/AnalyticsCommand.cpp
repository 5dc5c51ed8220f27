/*
 * Checks the data folder before reading the recorded events from the profile store, then prints
 * them one per line; either failure ends in a message on err and exit code 1.
 */
#include "app/AnalyticsCommand.h"

#include "app/DataFolder.h"
#include "engine/platform/SqliteAnalytics.h"

namespace app {

int RunAnalyticsCommand(const Options& options, std::ostream& out, std::ostream& err) {
  const auto dir = options.dataDir.value_or(DefaultDataFolder());
  std::string error;
  if (!CheckDataFolderForReading(dir, error)) {
    err << "deepfin: " << error << "\n";
    return 1;
  }
  const auto events = engine::SqliteAnalytics::ReadEvents(ProfileFile(dir), error);
  // An empty event list passes this test, prints nothing and returns 0.
  if (!events) {
    err << "deepfin: cannot read the analytics events in " << ProfileFile(dir).string() << ": "
        << error << "\n";
    return 1;
  }
  for (const auto& event : *events) out << event.time << ' ' << event.name << '\n';
  return 0;
}

}  // namespace app
