// The command line: any words (split at zero bytes) parse into options or a one-line error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  const auto parsed = app::ParseCommandLine(words);
  if (const auto* error = std::get_if<app::ParseError>(&parsed)) {
    if (error->message.rfind("deepfin: ", 0) != 0) std::abort();
  }
  return 0;
}
