#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// `deepfin profile ...`: reads and edits the profile instead of running the game.
struct ProfileRequest {
  enum class Action { List, Get, Set, Reset };
  Action action = Action::List;
  std::string key;         // get, set
  std::string value;       // set: as typed; parsed by the command
  bool asString = false;   // set --string
  bool confirmed = false;  // reset --yes
};

// `deepfin consent get | set granted|denied`: reads or sets the kept consent answer.
struct ConsentRequest {
  bool set = false;      // false: get
  bool granted = false;  // set: the answer
};

// `deepfin reminders [show ID]`: lists the pending reminders, or shows one (what its timer runs).
struct RemindersRequest {
  std::optional<int> show;  // unset: list
};

struct Options {
  std::optional<std::filesystem::path> dataDir;  // unset: DefaultDataFolder()
  bool headless = false;                         // no window, no sound
  std::string scene;                             // empty: the main menu
  std::string mode;                              // empty: the scene's default
  std::optional<uint64_t> seed;                  // unset: seeded from the clock
  bool bot = false;                              // a computer player steers the player's fish
  std::optional<double> seconds;                 // game seconds, > 0; unset: run until quit
  std::string report;                            // JSON summary: a file, "-" for stdout, empty
  std::string screenshot;                        // PNG written at the end of the run; empty
  bool offline = false;
  std::optional<std::int64_t> deviceMemoryMb;  // the machine's memory in all, as the game sees it
  std::string timeService;                     // http(s) URL; empty: the built-in one
  bool touchControls = false;                  // the phone controls on desktop
  std::string replay;                          // a replay file to play; empty: play the game
  // Enemies of an arena match placed at once, in an arena grown to keep the scene's densities;
  // unset: the scene's own crowd.
  std::optional<int> crowd;
  bool help = false;
  bool version = false;                       // print the version and stop
  std::optional<ProfileRequest> profile;      // set: run the profile command, not the game
  bool analytics = false;                     // list the recorded analytics events, not the game
  std::optional<ConsentRequest> consent;      // set: run the consent command, not the game
  std::optional<RemindersRequest> reminders;  // set: run the reminders command, not the game
};

// Most enemies --crowd accepts: the field of so large an arena is near the most one field lays.
inline constexpr int kMaxCrowd = 2000;

struct ParseError {
  std::string message;  // one line, starts with "deepfin: "
};

// `args` excludes the program name. Options may come before, between or after the words of a
// subcommand (profile, analytics, consent, reminders); `--name=value` is accepted as well as
// `--name value`, and `--` ends the options (so a profile VALUE may start with a dash). A repeated
// option keeps its last value.
std::variant<Options, ParseError> ParseCommandLine(const std::vector<std::string>& args);
std::variant<Options, ParseError> ParseCommandLine(int argc, char** argv);

// The --help text, ending with a newline.
std::string UsageText();
// The --version line, "deepfin X.Y.Z" and a newline.
std::string VersionText();

}  // namespace app
