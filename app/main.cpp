/*
 * Turns the command line into one run and its exit status: 2 for a parse error, 0 for help or
 * version, otherwise whatever the chosen command or the game returns. The order of the tests is
 * the precedence, so help wins over version, and both win over a command.
 */
#include <iostream>
#include <variant>

#include "app/AnalyticsCommand.h"
#include "app/CommandLine.h"
#include "app/ConsentCommand.h"
#include "app/GameApp.h"
#include "app/ProfileCommand.h"
#include "app/RemindersCommand.h"
#include "engine/core/Log.h"
#include "engine/platform/ProcessRunner.h"

int main(int argc, char** argv) {
  auto parsed = app::ParseCommandLine(argc, argv);
  if (auto* error = std::get_if<app::ParseError>(&parsed)) {
    std::cerr << error->message << "\n";
    return 2;
  }
  const app::Options& options = std::get<app::Options>(parsed);
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << app::VersionText();
    return 0;
  }
  if (options.profile || options.analytics || options.consent || options.reminders) {
    engine::Log::Init({}, true);  // warnings to stderr, so listings on stdout stay clean
    if (options.analytics) return app::RunAnalyticsCommand(options, std::cout, std::cerr);
    if (options.consent) return app::RunConsentCommand(options, std::cout, std::cerr);
    if (options.reminders) {
      engine::ForkExecRunner runner;
      return app::RunRemindersCommand(options, runner, std::cout, std::cerr);
    }
    // Only profile can be left here: analytics, consent and reminders are tested first and have
    // returned.
    return app::RunProfileCommand(options, std::cout, std::cerr);
  }
  return app::RunGame(options, std::cerr);
}
