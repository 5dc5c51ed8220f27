/*
 * Turns the command-line arguments into an Options value or a one-line ParseError, and builds the
 * help and version texts. ParseCommandLine works in two passes: the first sorts the arguments into
 * plain words and options found in OptionTable, the second hands the words to a parser from
 * CommandTable and only then applies the options. That order matters, because whether an option is
 * allowed depends on the subcommand, and --string and --yes write into the profile request the
 * word parser created. Helpers return a problem text or nullopt, and ParseCommandLine adds the
 * prefix through Error.
 */
#include "app/CommandLine.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "profile/ServiceSettings.h"
#include "profile/Version.h"

namespace app {

namespace {

// Returns an error text without the "deepfin: " prefix, or nullopt when the value was taken.
using Apply = std::function<std::optional<std::string>(Options&, const std::string& value)>;

// Where an option is allowed: Game needs a line without a subcommand, Anywhere has no condition,
// and the two Profile values need that one profile action. The switch in ParseCommandLine has no
// default, so a new value needs its own case there or its options go through unchecked.
enum class Applies { Game, Anywhere, ProfileSet, ProfileReset };

constexpr std::int64_t kMaxDeviceMemoryMb = 1 << 20;  // a terabyte

struct OptionSpec {
  std::string_view name;
  bool takesValue;
  Applies applies;
  Apply apply;
};

std::optional<std::string> Text(std::string& field, const std::string& value) {
  field = value;
  return std::nullopt;
}

std::optional<std::string> Flag(bool& field) {
  field = true;
  return std::nullopt;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a signed plain char holds for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Whether `host` (as written in a URL, IPv6 in brackets) is this machine: 127.0.0.0/8 in
// dotted-quad form, [::1] or localhost. Other names that happen to resolve here do not count.
bool IsLoopbackHost(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    const std::string inner(host.substr(1, host.size() - 2));
    in6_addr v6{};
    return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
  }
  const std::string name(host);
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return LowerCase(name) == "localhost";
}

// The world-time base address: https:// to any host, http:// only to this machine. Returns the
// problem, or nullopt when the address is usable.
std::optional<std::string> CheckTimeService(const std::string& url) {
  const std::string refusal =
      "option '--time-service' needs an https:// URL, or http:// to this machine (127.0.0.1, "
      "[::1], localhost), got '" +
      url + "'";
  const std::string lower = LowerCase(url);
  const bool secure = lower.starts_with("https://");
  if (!secure && !lower.starts_with("http://")) return refusal;
  // No spaces, controls or backslashes: parsers disagree on what they mean.
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f || c == '\\') return refusal;
  // A base address gets a path appended, so it cannot carry a query or a fragment.
  if (url.find_first_of("?#") != std::string::npos) return refusal;

  const std::string_view rest = std::string_view(url).substr(secure ? 8 : 7);
  std::string_view authority = rest.substr(0, rest.find('/'));
  const size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    if (authority.find('@', at + 1) != std::string_view::npos) return refusal;
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority, port;
  // A bracketed IPv6 address holds colons of its own, so its port is looked for only after the
  // closing bracket: [::1]:8080 splits into host [::1] and port 8080. Anything but a colon right
  // after the bracket is refused.
  if (authority.starts_with("[")) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return refusal;
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return refusal;
      port = after.substr(1);
      if (port.empty()) return refusal;
    }
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return refusal;
  }
  if (host.empty() || host == "[]") return refusal;
  // An empty port here means none was written, since a bare trailing colon has already been
  // refused. The end check rejects leftovers such as 80x, and the accepted range is 1 to 65535.
  if (!port.empty()) {
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (ec != std::errc() || end != port.data() + port.size() || number == 0 || number > 65535)
      return refusal;
  }
  if (!secure && !IsLoopbackHost(host)) return refusal;
  return std::nullopt;
}

// Built on the first call and kept until the program ends, which ParseCommandLine relies on when
// it stores pointers to entries. Handlers run after the subcommand's words were parsed, and a
// handler that finds a problem returns before writing its field. Names must be unique, since the
// lookup keeps the last match.
const std::vector<OptionSpec>& OptionTable() {
  static const std::vector<OptionSpec> table = {
      {"--data-dir", true, Applies::Anywhere,
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.dataDir = v;
         return std::nullopt;
       }},
      {"--headless", false, Applies::Game,
       [](Options& o, const std::string&) { return Flag(o.headless); }},
      {"--scene", true, Applies::Game,
       [](Options& o, const std::string& v) { return Text(o.scene, v); }},
      {"--mode", true, Applies::Game,
       [](Options& o, const std::string& v) { return Text(o.mode, v); }},
      {"--seed", true, Applies::Game,
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         uint64_t seed = 0;
         // from_chars accepts no leading space or plus sign, and for an unsigned type no minus
         // sign. The two tests below cover different failures: ec catches non-numbers and
         // overflow, as with 18446744073709551616, while end catches trailing text, as with 12x.
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
         if (ec != std::errc() || end != v.data() + v.size()) {
           return "option '--seed' needs a whole number from 0 to 18446744073709551615, got '" + v +
                  "'";
         }
         o.seed = seed;
         return std::nullopt;
       }},
      {"--bot", false, Applies::Game, [](Options& o, const std::string&) { return Flag(o.bot); }},
      {"--seconds", true, Applies::Game,
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         double seconds = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
         // from_chars also reads inf and nan into a double, hence isfinite. Exponents are fine:
         // 1e3 gives 1000 seconds, while 0 and -2 are refused.
         if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(seconds) ||
             seconds <= 0) {
           return "option '--seconds' needs a positive number of game seconds, got '" + v + "'";
         }
         o.seconds = seconds;
         return std::nullopt;
       }},
      {"--report", true, Applies::Game,
       [](Options& o, const std::string& v) { return Text(o.report, v); }},
      {"--screenshot", true, Applies::Game,
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         // The check works on a lowered copy while the name is kept as typed, so shot.PNG passes.
         // A file called just .png is refused, because a leading dot makes it a name without an
         // extension.
         std::string ext = std::filesystem::path(v).extension().string();
         for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         if (ext != ".png" && ext != ".jpg" && ext != ".jpeg")
           return "option '--screenshot' writes PNG or JPEG: the file name must end in .png, "
                  ".jpg or .jpeg, got '" +
                  v + "'";
         o.screenshot = v;
         return std::nullopt;
       }},
      {"--offline", false, Applies::Game,
       [](Options& o, const std::string&) { return Flag(o.offline); }},
      {"--device-memory", true, Applies::Game,
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         std::int64_t mb = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), mb);
         if (ec != std::errc() || end != v.data() + v.size() || mb < 1 || mb > kMaxDeviceMemoryMb)
           return "option '--device-memory' needs a whole number of megabytes from 1 to " +
                  std::to_string(kMaxDeviceMemoryMb) + ", got '" + v + "'";
         o.deviceMemoryMb = mb;
         return std::nullopt;
       }},
      {"--time-service", true, Applies::Game,
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (auto problem = CheckTimeService(v)) return problem;
         o.timeService = v;
         return std::nullopt;
       }},
      {"--crowd", true, Applies::Game,
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         int n = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > kMaxCrowd)
           return "option '--crowd' needs a whole number of enemies from 1 to " +
                  std::to_string(kMaxCrowd) + ", got '" + v + "'";
         o.crowd = n;
         return std::nullopt;
       }},
      {"--replay", true, Applies::Game,
       [](Options& o, const std::string& v) { return Text(o.replay, v); }},
      {"--touch-controls", false, Applies::Game,
       [](Options& o, const std::string&) { return Flag(o.touchControls); }},
      {"--help", false, Applies::Anywhere,
       [](Options& o, const std::string&) { return Flag(o.help); }},
      {"--version", false, Applies::Anywhere,
       [](Options& o, const std::string&) { return Flag(o.version); }},
      {"--string", false, Applies::ProfileSet,
       [](Options& o, const std::string&) -> std::optional<std::string> {
         if (o.profile) o.profile->asString = true;
         return std::nullopt;
       }},
      {"--yes", false, Applies::ProfileReset,
       [](Options& o, const std::string&) -> std::optional<std::string> {
         if (o.profile) o.profile->confirmed = true;
         return std::nullopt;
       }},
  };
  return table;
}

ParseError Error(const std::string& message) {
  return ParseError{"deepfin: " + message};
}

struct ActionSpec {
  std::string_view word;
  ProfileRequest::Action action;
  size_t operands;
  const char* needs;  // what a short command line lacks
};

constexpr ActionSpec kActions[] = {
    {"list", ProfileRequest::Action::List, 0, ""},
    {"get", ProfileRequest::Action::Get, 1, "'profile get' needs a KEY"},
    {"set", ProfileRequest::Action::Set, 2, "'profile set' needs a KEY and a VALUE"},
    {"reset", ProfileRequest::Action::Reset, 0, ""},
};

// Each subcommand's words (words[0] is the command itself). Returns the problem, or nullopt when
// the words were taken.
using ParseWords =
    std::function<std::optional<std::string>(Options&, const std::vector<std::string>& words)>;

// taken is how many words were accepted and so also the index of the first one too many; words
// must be longer than that. For profile get a b with taken 3, the text is: unexpected argument 'b'
// after 'profile get a'.
std::optional<std::string> Unexpected(const std::vector<std::string>& words, size_t taken) {
  std::string after = words[0];
  for (size_t i = 1; i < taken; ++i) after += " " + words[i];
  return "unexpected argument '" + words[taken] + "' after '" + after + "'";
}

std::optional<std::string> ParseProfile(Options& options, const std::vector<std::string>& words) {
  if (words.size() < 2) return "'profile' needs one of: list, get KEY, set KEY VALUE, reset --yes";
  const ActionSpec* entry = nullptr;
  for (const auto& candidate : kActions) {
    if (candidate.word == words[1]) entry = &candidate;
  }
  if (entry == nullptr) return "unknown profile command '" + words[1] + "' (see --help)";
  const size_t operands = words.size() - 2;
  if (operands < entry->operands) return entry->needs;
  if (operands > entry->operands) return Unexpected(words, 2 + entry->operands);
  ProfileRequest request;
  request.action = entry->action;
  if (operands >= 1) request.key = words[2];
  if (operands >= 2) request.value = words[3];
  if (entry->operands >= 1 && request.key.empty()) {
    return "'profile " + words[1] + "' needs a non-empty KEY";
  }
  options.profile = std::move(request);
  return std::nullopt;
}

std::optional<std::string> ParseAnalytics(Options& options, const std::vector<std::string>& words) {
  if (words.size() > 1) return Unexpected(words, 1);
  options.analytics = true;
  return std::nullopt;
}

// The answer is checked before the word count, so consent set maybe now complains about maybe, not
// about now. options.consent stays unset on a problem.
std::optional<std::string> ParseConsent(Options& options, const std::vector<std::string>& words) {
  const char* needs = "'consent' needs one of: get, set granted, set denied";
  if (words.size() < 2) return needs;
  ConsentRequest request;
  if (words[1] == "get") {
    if (words.size() > 2) return Unexpected(words, 2);
  } else if (words[1] == "set") {
    if (words.size() < 3) return "'consent set' needs granted or denied";
    if (words[2] != "granted" && words[2] != "denied")
      return "'consent set' takes granted or denied, got '" + words[2] + "'";
    if (words.size() > 3) return Unexpected(words, 3);
    request.set = true;
    request.granted = words[2] == "granted";
  } else {
    return "unknown consent command '" + words[1] + "' (see --help)";
  }
  options.consent = request;
  return std::nullopt;
}

std::optional<std::string> ParseReminders(Options& options, const std::vector<std::string>& words) {
  RemindersRequest request;
  if (words.size() > 1) {
    if (words[1] != "show") return "unknown reminders command '" + words[1] + "' (see --help)";
    if (words.size() < 3) return "'reminders show' needs a reminder ID";
    int id = 0;
    const std::string& v = words[2];
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), id);
    // A negative ID does get this far, since ParseCommandLine treats -5 as a word; the id <= 0
    // test refuses it. Overflow of int is caught by ec, trailing text by end.
    if (ec != std::errc() || end != v.data() + v.size() || id <= 0)
      return "'reminders show' needs a positive whole number, got '" + v + "'";
    if (words.size() > 3) return Unexpected(words, 3);
    request.show = id;
  }
  options.reminders = request;
  return std::nullopt;
}

struct SubcommandEntry {
  std::string_view word;
  ParseWords parse;
};

// An entry's parser gets the full word list, its own word included, so operands start at index 1.
// Game options are refused for a new row without further work.
const std::vector<SubcommandEntry>& CommandTable() {
  static const std::vector<SubcommandEntry> table = {
      {"profile", ParseProfile},
      {"analytics", ParseAnalytics},
      {"consent", ParseConsent},
      {"reminders", ParseReminders},
  };
  return table;
}

}  // namespace

// For profile set coins -5 --string the first pass gives the words profile, set, coins, -5 and one
// pending option. ParseProfile then fills options.profile, and applying --string sets asString in
// it. The first problem ends parsing, so a bad option fails the line even next to --help.
std::variant<Options, ParseError> ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> words;
  // Options are applied once the subcommand is known, since their meaning depends on it.
  std::vector<std::pair<const OptionSpec*, std::string>> given;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone dash and an empty argument are words too. After -- this branch takes whatever
    // follows, a second -- included.
    if (optionsEnded || !arg.starts_with("-") || arg == "-") {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::string_view spelled = arg == "-h" ? std::string_view("--help") : arg;
    const size_t equals = spelled.find('=');
    // With no equals sign find gives npos, and substr up to npos keeps the whole text. Otherwise
    // --seed=7 splits into --seed and 7; only the first = counts, so a value may hold more of
    // them.
    const std::string_view name = spelled.substr(0, equals);
    const OptionSpec* entry = nullptr;
    for (const auto& candidate : OptionTable()) {
      if (candidate.name == name) entry = &candidate;
    }
    if (entry == nullptr) {
      if (!arg.starts_with("--")) {
        // No short options besides -h; a lone dash word is an operand such as a negative VALUE.
        words.push_back(arg);
        continue;
      }
      return Error("unknown option '" + std::string(name) + "' (see --help)");
    }
    std::string value;
    if (equals != std::string_view::npos) {
      if (!entry->takesValue) return Error("option '" + std::string(name) + "' takes no value");
      value = spelled.substr(equals + 1);
    } else if (entry->takesValue) {
      // A following argument that starts with -- is read as a sign that the value was forgotten;
      // --report=--x still allows such a name. A single dash passes, which --report - needs for
      // stdout.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        return Error("option '" + std::string(name) + "' needs a value");
      }
      value = args[++i];
    }
    // Catches --scene= as well as an empty next argument. Fields such as scene and mode use empty
    // for unset, so an empty value would vanish unnoticed.
    if (entry->takesValue && value.empty()) {
      return Error("option '" + std::string(name) + "' needs a value");
    }
    given.emplace_back(entry, std::move(value));
  }

  std::string command;  // the subcommand's word; empty: the game
  if (!words.empty()) {
    const SubcommandEntry* entry = nullptr;
    for (const auto& candidate : CommandTable()) {
      if (candidate.word == words[0]) entry = &candidate;
    }
    if (entry == nullptr) {
      // A dash word that matched no option was kept as a possible operand; standing first, it
      // cannot be one, so -x is called an unknown option. If -- appeared on the line, the word is
      // reported as an unexpected argument instead.
      const char* what =
          words[0].starts_with("-") && !optionsEnded ? "unknown option" : "unexpected argument";
      return Error(std::string(what) + " '" + words[0] + "' (see --help)");
    }
    // Must run before the options are applied: the ProfileSet and ProfileReset checks below read
    // the action this stores in options.profile.
    if (auto problem = entry->parse(options, words)) return Error(*problem);
    command = words[0];
  }
  // Applied in the order given, with each value checked, so --seed x --seed 7 fails although the
  // second alone would do.
  for (const auto& [entry, value] : given) {
    const std::string name(entry->name);
    switch (entry->applies) {
      case Applies::Anywhere:
        break;
      case Applies::Game:
        if (!command.empty())
          return Error("option '" + name + "' does not apply to '" + command + "'");
        break;
      case Applies::ProfileSet:
        if (!options.profile || options.profile->action != ProfileRequest::Action::Set) {
          return Error("option '" + name + "' only applies to 'profile set'");
        }
        break;
      case Applies::ProfileReset:
        if (!options.profile || options.profile->action != ProfileRequest::Action::Reset) {
          return Error("option '" + name + "' only applies to 'profile reset'");
        }
        break;
    }
    if (auto problem = entry->apply(options, value)) return Error(*problem);
  }
  return options;
}

std::variant<Options, ParseError> ParseCommandLine(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

// The crowd limit and the time-service default are put in from their constants, while other
// figures, such as the memory classes and the seed range, are typed out and must be kept in step
// by hand. Wrapping worldTimeBase in std::string gives the first + a string operand to work on, as
// plain literals cannot be added.
std::string UsageText() {
  return "usage: deepfin [options]\n"
         "       deepfin profile list | get KEY | set KEY VALUE [--string] | reset --yes\n"
         "       deepfin analytics | consent get | consent set granted|denied | reminders\n"
         "       (each with [--data-dir DIR])\n"
         "\n"
         "Runs the game, or reads and edits the saved profile and the records of its services.\n"
         "\n"
         "options:\n"
         "  --data-dir DIR        where the profile and logs live\n"
         "                        (default: $XDG_DATA_HOME/deepfin or ~/.local/share/deepfin)\n"
         "  --headless            no window and no sound\n"
         "  --scene NAME          start in this scene instead of the main menu\n"
         "  --mode NAME           the game mode to play\n"
         "  --seed N              seed the random generator (0 to 2^64-1)\n"
         "  --bot                 a computer player steers the player's fish\n"
         "  --seconds N           stop after N game seconds\n"
         "  --report FILE|-       write a JSON summary of the run to FILE or stdout, with the\n"
         "                        cost of the frames after the first 5 seconds\n"
         "  --screenshot FILE     save the last frame (.png, or .jpg/.jpeg for JPEG)\n"
         "  --offline             act as if there were no network: the game stops at its\n"
         "                        no-network panel unless under 50 MB are free (dates follow\n"
         "                        the device)\n"
         "  --device-memory MB    act as if the machine had MB megabytes of memory in all\n"
         "                        (under 1200 a weak device, under 2200 a middling one)\n"
         "  --time-service URL    base address of the world-time service\n"
         "                        (default: " +
         std::string(deepfin::ServiceSettings::worldTimeBase) +
         "; http:// only to this machine)\n"
         "  --replay FILE         play a kept replay (in the data folder's replays/), without\n"
         "                        touching the profile; in a window Space pauses, Right steps\n"
         "                        a frame while paused, Up and Down change the speed (1x, 2x,\n"
         "                        4x), Escape ends\n"
         "  --touch-controls      show the phone controls on desktop\n"
         "  --crowd N             a stress arena: N enemies (1 to " +
         std::to_string(kMaxCrowd) +
         ") placed at once in an arena\n"
         "                        mode, the arena grown so fish and field stay as dense as\n"
         "                        usual (it is never shrunk)\n"
         "  -h, --help            show this text\n"
         "  --version             print the version\n"
         "\n"
         "profile commands:\n"
         "  list                  print every key=value, sorted by key\n"
         "  get KEY               print the value of KEY\n"
         "  set KEY VALUE         store VALUE as a 32-bit whole number; with --string as text\n"
         "  reset --yes           delete every key\n"
         "  (put -- before a VALUE that starts with --)\n"
         "\n"
         "other commands:\n"
         "  analytics             list the game events recorded on this computer (time, name)\n"
         "  consent get           print the kept consent answer: granted, denied or not asked\n"
         "  consent set ANSWER    keep granted or denied as the answer\n"
         "  reminders             list the pending return reminders\n"
         "  reminders show ID     show reminder ID now (what its timer runs)\n";
}

std::string VersionText() {
  return std::string("deepfin ") + deepfin::kVersion + "\n";
}

}  // namespace app
