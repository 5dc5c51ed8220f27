/*
 * Exercises ParseCommandLine on argument lists and checks either the Options it fills or the
 * ParseError it returns. The result holds one of the two, so each test finds out which it got
 * before reading it. Three tests run tables whose rows are traced by their arguments when they
 * fail; the fourth covers the argc/argv form. Limits are probed from both sides across the tables:
 * a crowd of 2000 is accepted in the first, and its neighbour 2001 is rejected in the second.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace app {
namespace {

using Args = std::vector<std::string>;
using Action = ProfileRequest::Action;

// One accepted argument list and the check to run on its parsed options. The check is a function
// because each row looks at different fields.
struct GoodCase {
  Args args;
  std::function<void(const Options&)> check;
};

TEST(CommandLineTest, AcceptsGoodArgumentLists) {
  const std::vector<GoodCase> cases = {
      {{},
       [](const Options& o) {
         // With no arguments, every option that takes a value must read as unset, so a caller can
         // tell "not given" from a given value.
         EXPECT_FALSE(o.dataDir || o.seed || o.seconds || o.profile || o.deviceMemoryMb || o.crowd);
         EXPECT_FALSE(o.headless || o.bot || o.offline || o.touchControls || o.help);
         // The joined text is empty only if all five strings are, so one comparison covers them.
         EXPECT_EQ(o.scene + o.mode + o.report + o.screenshot + o.timeService, "");
       }},
      {{"--headless",
        "--scene",
        "Arena",
        "--mode",
        "Classic",
        "--seed",
        "18446744073709551615",
        "--bot",
        "--seconds",
        "90.5",
        "--report",
        "-",
        "--screenshot",
        "end.png",
        "--offline",
        "--device-memory",
        "1199",
        "--time-service",
        "https://time.example/now",
        "--touch-controls",
        "--crowd",
        "2000",
        "--data-dir",
        "/d"},
       [](const Options& o) {
         EXPECT_TRUE(o.headless && o.bot && o.offline && o.touchControls);
         EXPECT_EQ(o.scene, "Arena");
         EXPECT_EQ(o.mode, "Classic");
         // 2^64 - 1, the largest seed that fits; one more is in the rejected table.
         EXPECT_EQ(o.seed, UINT64_MAX);
         // 90.5 has an exact binary form, so plain equality is enough.
         EXPECT_EQ(o.seconds, 90.5);
         EXPECT_EQ(o.report, "-");
         EXPECT_EQ(o.screenshot, "end.png");
         EXPECT_EQ(o.timeService, "https://time.example/now");
         EXPECT_EQ(o.dataDir, "/d");
         EXPECT_EQ(o.deviceMemoryMb, 1199);
         EXPECT_EQ(o.crowd, 2000);
         EXPECT_FALSE(o.profile);
       }},
      {{"--seed=0", "--seconds=1e-3", "--data-dir=/a=b", "--seed", "7"},
       [](const Options& o) {
         EXPECT_EQ(o.seed, 7u);  // the last one counts
         EXPECT_EQ(o.seconds, 1e-3);
         // Only the first '=' splits name from value; the second one stays in the path.
         EXPECT_EQ(o.dataDir, "/a=b");
       }},
      {{"-h"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
      {{"profile", "list", "--data-dir", "/d"},
       [](const Options& o) {
         // Guards the dereferences below. A failed ASSERT returns from this lambda only, so the
         // remaining rows still run.
         ASSERT_TRUE(o.profile);
         EXPECT_EQ(o.profile->action, Action::List);
         EXPECT_EQ(o.dataDir, "/d");
       }},
      {{"--data-dir", "/d", "profile", "get", "coins"},
       [](const Options& o) {
         ASSERT_TRUE(o.profile);
         EXPECT_EQ(o.profile->action, Action::Get);
         EXPECT_EQ(o.profile->key, "coins");
         // The data folder is accepted before the command word here and after it in the row above.
         EXPECT_EQ(o.dataDir, "/d");
       }},
      {{"profile", "set", "coins", "-5"},
       [](const Options& o) {
         ASSERT_TRUE(o.profile);
         EXPECT_EQ(o.profile->action, Action::Set);
         EXPECT_EQ(o.profile->key, "coins");
         // A leading dash does not turn the value into an option: "-5" arrives as text, and
         // converting it is left to whoever uses the request.
         EXPECT_EQ(o.profile->value, "-5");
         EXPECT_FALSE(o.profile->asString);
       }},
      {{"profile", "set", "--string", "name", "--", "--odd"},
       [](const Options& o) {
         ASSERT_TRUE(o.profile);
         // The bare "--" ends option parsing. Without it "--odd" would be looked up as an option
         // instead of being stored as the value.
         EXPECT_EQ(o.profile->value, "--odd");
         EXPECT_TRUE(o.profile->asString);
       }},
      {{"profile", "reset"},
       [](const Options& o) {
         ASSERT_TRUE(o.profile);
         EXPECT_EQ(o.profile->action, Action::Reset);
         // A reset without --yes still parses; the missing confirmation is only reported in the
         // request, so acting on it falls to the caller.
         EXPECT_FALSE(o.profile->confirmed);
       }},
      {{"profile", "--yes", "reset"},
       [](const Options& o) {
         ASSERT_TRUE(o.profile);
         // An option may also stand between the command word and its action.
         EXPECT_TRUE(o.profile->confirmed);
       }},
      {{"analytics", "--data-dir", "/d"},
       [](const Options& o) {
         EXPECT_TRUE(o.analytics);
         EXPECT_FALSE(o.profile || o.consent || o.reminders);
         EXPECT_EQ(o.dataDir, "/d");
       }},
      {{"consent", "get"},
       [](const Options& o) {
         ASSERT_TRUE(o.consent);
         EXPECT_FALSE(o.consent->set);
       }},
      {{"consent", "set", "granted"},
       [](const Options& o) {
         ASSERT_TRUE(o.consent);
         EXPECT_TRUE(o.consent->set && o.consent->granted);
       }},
      {{"--data-dir", "/d", "consent", "set", "denied"},
       [](const Options& o) {
         ASSERT_TRUE(o.consent);
         EXPECT_TRUE(o.consent->set);
         EXPECT_FALSE(o.consent->granted);
       }},
      {{"reminders"},
       [](const Options& o) {
         ASSERT_TRUE(o.reminders);
         EXPECT_FALSE(o.reminders->show);
       }},
      {{"reminders", "show", "--data-dir", "/d", "12"},
       [](const Options& o) {
         ASSERT_TRUE(o.reminders);
         // The ID is found even though an option and its value separate it from "show". Zero is
         // rejected as an ID, so it can't be confused with a plain listing.
         EXPECT_EQ(o.reminders->show, 12);
         EXPECT_EQ(o.dataDir, "/d");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto result = ParseCommandLine(c.args);
    // Records the failure and moves on, because std::get<Options> below would throw on a result
    // that holds an error and end the whole table.
    if (const auto* error = std::get_if<ParseError>(&result)) {
      ADD_FAILURE() << error->message;
      continue;
    }
    c.check(std::get<Options>(result));
  }
}

TEST(CommandLineTest, RejectsBadArgumentListsWithOneLineNamingTheCulprit) {
  // Most rows hold only the telling part of the message, so the rest of its wording may change
  // freely. Several pin down how arguments are split: "--data-dir --headless" reports a missing
  // value rather than taking the next option as a folder, and "--frobnicate=1" is named without
  // its "=1". Numbers must be used up to their last character, so "12abc", "10s" and "3x" fail.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--frobnicate"}, "deepfin: unknown option '--frobnicate' (see --help)"},
      {{"--frobnicate=1"}, "deepfin: unknown option '--frobnicate' (see --help)"},
      {{"-x"}, "deepfin: unknown option '-x' (see --help)"},
      {{"play"}, "deepfin: unexpected argument 'play' (see --help)"},
      {{"--scene"}, "deepfin: option '--scene' needs a value"},
      {{"--scene="}, "deepfin: option '--scene' needs a value"},
      {{"--data-dir", "--headless"}, "deepfin: option '--data-dir' needs a value"},
      {{"--headless=yes"}, "deepfin: option '--headless' takes no value"},
      {{"--seed", "-1"}, "option '--seed' needs a whole number"},
      {{"--seed", "12abc"}, "option '--seed' needs a whole number"},
      {{"--seed", "18446744073709551616"}, "option '--seed' needs a whole number"},
      {{"--seconds", "0"}, "option '--seconds' needs a positive number"},
      {{"--seconds", "-2"}, "option '--seconds' needs a positive number"},
      {{"--seconds", "nan"}, "option '--seconds' needs a positive number"},
      {{"--seconds", "inf"}, "option '--seconds' needs a positive number"},
      {{"--seconds", "10s"}, "option '--seconds' needs a positive number"},
      {{"--device-memory", "0"}, "option '--device-memory' needs a whole number of megabytes"},
      {{"--device-memory", "1.5"}, "option '--device-memory' needs a whole number of megabytes"},
      {{"--device-memory", "1048577"}, "from 1 to 1048576, got '1048577'"},
      {{"--crowd", "0"}, "option '--crowd' needs a whole number of enemies from 1 to 2000"},
      {{"--crowd", "-5"}, "option '--crowd' needs a whole number of enemies"},
      {{"--crowd", "2001"}, "from 1 to 2000, got '2001'"},
      {{"--crowd", "1e3"}, "option '--crowd' needs a whole number of enemies"},
      {{"profile", "list", "--crowd", "5"}, "option '--crowd' does not apply to 'profile'"},
      {{"profile"}, "'profile' needs one of"},
      {{"profile", "frob"}, "unknown profile command 'frob'"},
      {{"profile", "get"}, "'profile get' needs a KEY"},
      {{"profile", "get", ""}, "'profile get' needs a non-empty KEY"},
      {{"profile", "set", "k"}, "'profile set' needs a KEY and a VALUE"},
      {{"profile", "list", "extra"}, "unexpected argument 'extra' after 'profile list'"},
      {{"profile", "get", "k", "--string"}, "option '--string' only applies to 'profile set'"},
      {{"--yes"}, "option '--yes' only applies to 'profile reset'"},
      {{"profile", "list", "--bot"}, "option '--bot' does not apply to 'profile'"},
      {{"analytics", "list"}, "unexpected argument 'list' after 'analytics'"},
      {{"analytics", "--headless"}, "option '--headless' does not apply to 'analytics'"},
      {{"consent"}, "'consent' needs one of: get, set granted, set denied"},
      {{"consent", "forget"}, "unknown consent command 'forget'"},
      {{"consent", "set"}, "'consent set' needs granted or denied"},
      {{"consent", "set", "yes"}, "'consent set' takes granted or denied, got 'yes'"},
      {{"consent", "get", "now"}, "unexpected argument 'now' after 'consent get'"},
      {{"consent", "set", "denied", "--string"}, "option '--string' only applies to 'profile set'"},
      {{"reminders", "clear"}, "unknown reminders command 'clear'"},
      {{"reminders", "show"}, "'reminders show' needs a reminder ID"},
      {{"reminders", "show", "0"}, "'reminders show' needs a positive whole number, got '0'"},
      {{"reminders", "show", "3x"}, "'reminders show' needs a positive whole number"},
      {{"reminders", "--bot"}, "option '--bot' does not apply to 'reminders'"},
  };
  for (const auto& [args, expected] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    auto result = ParseCommandLine(args);
    const auto* error = std::get_if<ParseError>(&result);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(error, nullptr);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(error->message.rfind("deepfin: ", 0), 0u) << error->message;
    EXPECT_NE(error->message.find(expected), std::string::npos) << error->message;
    EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
  }
}

// Plain http:// is for a test server on this machine only; the host is what a client would
// connect to, after any userinfo and before any port.
TEST(CommandLineTest, TimeServiceTakesHttpsAnywhereAndHttpOnlyToThisMachine) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://time.example", true},
      {"https://time.example:8443/base/", true},
      {"HTTPS://Time.Example", true},
      {"https://[2001:db8::1]:443", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.255.3.4", true},
      {"http://localhost:1/", true},
      {"http://LocalHost", true},
      {"http://[::1]:9000/t", true},
      {"http://user@127.0.0.1:8080", true},
      {"http://time.example", false},
      {"http://127.0.0.1.evil.com", false},
      {"http://localhost.evil.com", false},
      {"http://localhost@evil.com", false},
      {"http://127.0.0.1:80@evil.com", false},
      {"http://a@127.0.0.1@evil.com", false},
      {"http://evil.com#@127.0.0.1", false},
      {"http://evil.com\\@127.0.0.1", false},
      {"http://128.0.0.1", false},
      {"http://10.0.0.1", false},
      {"http://127.1", false},
      {"http://0x7f.0.0.1", false},
      {"http://localhost.", false},
      {"http://[::2]", false},
      {"http://[::1", false},
      {"http://[::1]x", false},
      {"http://::1", false},
      {"http://[::ffff:127.0.0.1]", false},
      {"http://127.0.0.1:", false},
      {"http://127.0.0.1:0", false},
      {"http://127.0.0.1:65536", false},
      {"http://127.0.0.1:8o", false},
      {"http://", false},
      {"https://", false},
      {"https://:443", false},
      {"https://time.example/a b", false},
      {"https://time.example/?q=1", false},
      {"ftp://127.0.0.1", false},
      {"127.0.0.1:8080", false},
  };
  for (const auto& [url, accepted] : cases) {
    SCOPED_TRACE(url);
    auto result = ParseCommandLine(Args{"--time-service", url});
    if (accepted) {
      // The streamed message is evaluated only when the assertion fails, so std::get<ParseError>
      // is not reached on a result that holds options.
      ASSERT_TRUE(std::holds_alternative<Options>(result)) << std::get<ParseError>(result).message;
      // The URL is kept exactly as typed, with its capitals and trailing slash; parsing checks it
      // but does not normalise it.
      EXPECT_EQ(std::get<Options>(result).timeService, url);
    } else {
      ASSERT_TRUE(std::holds_alternative<ParseError>(result));
      const std::string& message = std::get<ParseError>(result).message;
      // All rejected URLs share this opening, whatever part of them is at fault.
      EXPECT_EQ(message.rfind("deepfin: option '--time-service' needs an https:// URL", 0), 0u)
          << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramName) {
  // Writable arrays, because argv takes char* and a string literal does not convert to that.
  char program[] = "deepfin";
  char bot[] = "--bot";
  char* argv[] = {program, bot, nullptr};
  // The count of 2 includes the program name but not the closing null. If the name were not
  // skipped, "deepfin" would be refused as an unexpected argument, as "play" is above.
  auto result = ParseCommandLine(2, argv);
  ASSERT_TRUE(std::holds_alternative<Options>(result));
  EXPECT_TRUE(std::get<Options>(result).bot);
}

}  // namespace
}  // namespace app
