#include "app/ProfileCommand.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <variant>

#include "app/DataFolder.h"
#include "engine/store/ProfileStore.h"

namespace app {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

std::optional<int32_t> ParseInt32(const std::string& text) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void Print(std::ostream& out, const engine::ProfileStore::Value& value) {
  std::visit([&out](const auto& v) { out << v; }, value);
}

}  // namespace

int RunProfileCommand(const Options& options, std::ostream& out, std::ostream& err) {
  if (!options.profile) {
    err << "deepfin: no profile command given (see --help)\n";
    return kRefused;
  }
  const ProfileRequest& request = *options.profile;

  // Refusals come first so that a refused command touches nothing on disk.
  std::optional<int32_t> number;
  if (request.action == ProfileRequest::Action::Set && !request.asString) {
    number = ParseInt32(request.value);
    if (!number) {
      err << "deepfin: '" << request.value
          << "' is not a whole number from -2147483648 to 2147483647"
             " (add --string to store it as text)\n";
      return kRefused;
    }
  }
  if (request.action == ProfileRequest::Action::Reset && !request.confirmed) {
    err << "deepfin: 'profile reset' deletes every key of the profile;"
           " run 'deepfin profile reset --yes' to do it\n";
    return kRefused;
  }

  const auto dir = options.dataDir.value_or(DefaultDataFolder());
  std::string problem;
  if (!PrepareDataFolder(dir, problem)) {
    err << "deepfin: " << problem << '\n';
    return kFailed;
  }
  const auto file = ProfileFile(dir);
  auto store = engine::ProfileStore::Open(file);
  if (store == nullptr) {
    err << "deepfin: cannot open the profile " << file.string() << " (the log says why)\n";
    return kFailed;
  }

  switch (request.action) {
    case ProfileRequest::Action::List:
      for (const auto& [key, value] : store->Entries()) {
        out << key << '=';
        Print(out, value);
        out << '\n';
      }
      return kDone;
    case ProfileRequest::Action::Get: {
      const auto value = store->Find(request.key);
      if (!value) {
        err << "deepfin: the profile has no key '" << request.key << "'\n";
        return kFailed;
      }
      Print(out, *value);
      out << '\n';
      return kDone;
    }
    case ProfileRequest::Action::Set:
      if (number) {
        store->SetInt(request.key, *number);
      } else {
        store->SetString(request.key, request.value);
      }
      break;
    case ProfileRequest::Action::Reset:
      store->DeleteAll();
      break;
  }
  if (!store->Flush()) {
    err << "deepfin: cannot save the profile " << file.string() << " (the log says why)\n";
    return kFailed;
  }
  return kDone;
}

}  // namespace app
