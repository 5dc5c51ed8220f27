/*
 * Lists, reads, sets or resets the keys of a profile file from the command line. Requests that
 * must be refused are turned away before the disk is touched, and the rest split in two. Reads
 * open the store read-only and take no lock, while changes prepare the folder, take its lock, open
 * the store, edit it and flush. The exit code tells a refusal from a failure.
 */
#include "app/ProfileCommand.h"

#include <algorithm>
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

// from_chars must succeed and also use up the whole text. So "12x" fails because parsing stops at
// the x, "2147483648" because it is out of range, and an empty text because it has no digits. A
// leading space or plus sign is not accepted either.
std::optional<int32_t> ParseInt32(const std::string& text) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A key or text that could be misread in a `key=value` line (it holds '=', a quote, a
// backslash, a line break or another control byte) is printed in double quotes with escapes.
std::string Quoted(const std::string& text) {
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    // Without the cast, a byte from 0x80 up, as in UTF-8 text, would be negative where char is
    // signed, and would pass for a control byte below 0x20.
    const auto u = static_cast<unsigned char>(c);
    return c == '=' || c == '"' || c == '\\' || u < 0x20 || u == 0x7f;
  });
  if (plain) return text;
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // The byte is written as two hex digits, high half first: 0x1b gives 1 and then 11, which
        // is b, so it prints as \x1b.
        if (u < 0x20 || u == 0x7f) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void Print(std::ostream& out, const engine::ProfileStore::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value))
    out << Quoted(*text);
  else
    out << std::get<int32_t>(value);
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
  // With --string the number stays empty, and the switch at the end takes that as the sign to
  // store text.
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
  const auto file = ProfileFile(dir);
  const bool reads = request.action == ProfileRequest::Action::List ||
                     request.action == ProfileRequest::Action::Get;
  std::string problem;
  // Only a change may prepare the folder; List and Get just check that it can be read.
  if (reads ? !CheckDataFolderForReading(dir, problem) : !PrepareDataFolder(dir, problem)) {
    err << "deepfin: " << problem << '\n';
    return kFailed;
  }
  if (reads) {
    // Reading never creates, moves or repairs anything (not even the folder), works on a
    // read-only folder and while a game runs.
    std::string why;
    bool damaged = false;
    auto store = engine::ProfileStore::OpenReadOnly(file, why, damaged);
    if (store == nullptr) {
      // The flag separates a file whose content is bad from one that could not be read, as the
      // player is told different things about what happens next.
      if (damaged)
        err << "deepfin: the profile " << file.string() << " is damaged (" << why
            << "); the game will keep it aside and start a fresh one\n";
      else
        err << "deepfin: cannot read the profile " << file.string() << ": " << why << "\n";
      return kFailed;
    }
    if (request.action == ProfileRequest::Action::List) {
      for (const auto& [key, value] : store->Entries()) {
        out << Quoted(key) << '=';
        Print(out, value);
        out << '\n';
      }
      return kDone;
    }
    const auto value = store->Find(request.key);
    if (!value) {
      err << "deepfin: the profile has no key '" << request.key << "'\n";
      return kFailed;
    }
    // One value alone: as it is stored.
    std::visit([&out](const auto& v) { out << v; }, *value);
    out << '\n';
    return kDone;
  }

  // A change waits for no game: one writer per profile.
  std::string lockError;
  // Held until the function returns, so it covers opening, changing and flushing. It is declared
  // before the store and therefore outlives it.
  auto lock = DataFolderLock::Acquire(dir, lockError);
  if (!lock) {
    err << "deepfin: " << lockError << "; the profile was not changed\n";
    return kFailed;
  }
  std::string openError;
  auto store = engine::ProfileStore::Open(file, &openError);
  if (store == nullptr) {
    err << "deepfin: cannot open the profile " << file.string() << ": " << openError << "\n";
    return kFailed;
  }

  switch (request.action) {
    // Both have already returned from the read branch above, so control does not get here for
    // them.
    case ProfileRequest::Action::List:
    case ProfileRequest::Action::Get:
      return kDone;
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
  // The change counts as done only once it is flushed; a failed save has to show in the exit code.
  if (!store->Flush()) {
    err << "deepfin: cannot save the profile " << file.string() << " (the log says why)\n";
    return kFailed;
  }
  return kDone;
}

}  // namespace app
