/*
 * Reads or writes the consent record, depending on `set`. Reading returns before PrepareDataFolder
 * is reached, so only a write asks for the folder to be created. Both paths share `error`, which
 * the failing call fills and which goes to `err` as one line.
 */
#include "app/ConsentCommand.h"

#include "app/DataFolder.h"
#include "app/DesktopServices.h"
#include "engine/platform/DesktopConsent.h"

namespace app {

int RunConsentCommand(const Options& options, std::ostream& out, std::ostream& err) {
  if (!options.consent) {
    err << "deepfin: no consent command given (see --help)\n";
    // 2 marks a call without a consent request, apart from the 1 for a failed read or write.
    return 2;
  }
  const auto dir = options.dataDir.value_or(DefaultDataFolder());
  const auto file = ConsentFile(dir);
  std::string error;
  if (!options.consent->set) {
    const auto answer = engine::DesktopConsent::ReadRecord(file, error);
    if (!answer) {
      err << "deepfin: " << error << "\n";
      return 1;
    }
    out << engine::DesktopConsent::AnswerName(*answer) << '\n';
    return 0;
  }
  if (!PrepareDataFolder(dir, error)) {
    err << "deepfin: " << error << "\n";
    return 1;
  }
  const auto answer = options.consent->granted ? engine::DesktopConsent::Answer::Granted
                                               : engine::DesktopConsent::Answer::Denied;
  if (!engine::DesktopConsent::WriteRecord(file, answer, error)) {
    err << "deepfin: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace app
