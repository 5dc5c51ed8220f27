#include <iostream>
#include <variant>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/ProfileCommand.h"
#include "engine/core/Log.h"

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
  if (options.profile) {
    engine::Log::Init({}, true);  // warnings to stderr, so listings on stdout stay clean
    return app::RunProfileCommand(options, std::cout, std::cerr);
  }
  return app::RunGame(options, std::cerr);
}
