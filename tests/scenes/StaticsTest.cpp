// Every mutable static of the game is an EngineStatic, so it belongs to one engine and starts
// fresh with the next: the sources are read for mutable statics declared any other way (a
// static or thread_local variable that is not const, or a variable at namespace scope).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace deepfin {
namespace {

// The source with comments, string and character literals blanked out; lines are kept.
std::string Blank(const std::string& src) {
  std::string out = src;
  enum { kCode, kLine, kBlock, kString, kChar } state = kCode;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = src[i], next = i + 1 < src.size() ? src[i + 1] : '\0';
    switch (state) {
      case kCode:
        if (c == '/' && next == '/') state = kLine;
        if (c == '/' && next == '*') state = kBlock;
        if (c == '"') state = kString;
        if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1]))))
          state = kChar;  // not a digit separator
        if (state == kLine || state == kBlock) out[i] = ' ';
        break;
      case kLine:
        if (c == '\n')
          state = kCode;
        else
          out[i] = ' ';
        break;
      case kBlock:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = kCode;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case kString:
      case kChar:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < out.size()) out[++i] = ' ';
        } else if (c == (state == kString ? '"' : '\'')) {
          state = kCode;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
    }
  }
  return out;
}

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool HasWord(const std::string& s, const std::string& w) {
  for (std::size_t at = s.find(w); at != std::string::npos; at = s.find(w, at + 1)) {
    const bool before = at == 0 || !IsWordChar(s[at - 1]);
    const bool after = at + w.size() >= s.size() || !IsWordChar(s[at + w.size()]);
    if (before && after) return true;
  }
  return false;
}

// The head of the declaration that starts at `from`: up to its first `;`, `=` or `{` outside
// angle brackets, and whether a `(` outside them came first (a function).
std::pair<std::string, bool> DeclarationHead(const std::string& s, std::size_t from) {
  int angles = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '<') ++angles;
    if (c == '>' && angles > 0) --angles;
    if (angles > 0) continue;
    if (c == '(') return {s.substr(from, i - from), true};
    if (c == ';' || c == '=' || c == '{' || c == '[') return {s.substr(from, i - from), false};
  }
  return {s.substr(from), false};
}

// The object a head declares cannot change: constexpr, or const after its last `*` (a const
// pointer, or no pointer at all), outside angle brackets.
bool Immutable(const std::string& head) {
  if (HasWord(head, "constexpr")) return true;
  std::string top;
  int angles = 0;
  for (char c : head) {
    if (c == '<') ++angles;
    if (angles == 0) top += c;
    if (c == '>' && angles > 0) --angles;
  }
  const std::size_t star = top.find_last_of("*&");
  const std::string afterStar = star == std::string::npos ? top : top.substr(star);
  return HasWord(afterStar, "const");
}

// A word that opens a namespace-scope line that declares no variable.
bool OpensNoVariable(const std::string& word) {
  static const std::set<std::string> kWords = {
      "namespace", "class",   "struct",    "enum",      "union",     "using",  "template",
      "typedef",   "friend",  "const",     "constexpr", "consteval", "static", "static_assert",
      "public",    "private", "protected", "concept",   "requires",  "inline"};
  return kWords.contains(word);
}

struct Finding {
  int line;
  std::string text;
};

// The mutable statics declared in `src` other than through EngineStatic.
std::vector<Finding> MutableStatics(const std::string& src) {
  const std::string code = Blank(src);
  std::vector<Finding> found;
  auto lineOf = [&](std::size_t at) {
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n'));
  };
  auto report = [&](std::size_t at) {
    const std::size_t start = code.rfind('\n', at) + 1;
    std::string text = src.substr(start, src.find('\n', at) - start);
    found.push_back({lineOf(at), text});
  };
  // Static and thread-local variables, at any depth.
  for (const char* word : {"static", "thread_local"}) {
    const std::string w = word;
    for (std::size_t at = code.find(w); at != std::string::npos; at = code.find(w, at + 1)) {
      if ((at > 0 && IsWordChar(code[at - 1])) ||
          (at + w.size() < code.size() && IsWordChar(code[at + w.size()])))
        continue;
      const auto [head, function] = DeclarationHead(code, at);
      if (function || HasWord(head, "operator") || Immutable(head)) continue;
      if (w == "static" && HasWord(head, "thread_local")) continue;  // reported once
      report(at);
    }
  }
  // Variables at namespace scope: clang-format starts their lines in the first column, and
  // nothing else there but the heads of functions, types and namespaces.
  std::size_t lineStart = 0;
  while (lineStart < code.size()) {
    const std::size_t lineEnd = std::min(code.find('\n', lineStart), code.size());
    const char first = code[lineStart];
    if (std::isalpha(static_cast<unsigned char>(first)) || first == '_') {
      std::size_t wordEnd = lineStart;
      while (wordEnd < code.size() && IsWordChar(code[wordEnd])) ++wordEnd;
      const std::string word = code.substr(lineStart, wordEnd - lineStart);
      if (!OpensNoVariable(word) && word != "thread_local") {
        const auto [head, function] = DeclarationHead(code, lineStart);
        if (!function && !HasWord(head, "operator") && !Immutable(head)) report(lineStart);
      }
    }
    lineStart = lineEnd + 1;
  }
  return found;
}

struct Snippet {
  const char* code;
  bool caught;
};

TEST(Statics, TheReadingCatchesEveryFormOfMutableStatic) {
  const Snippet cases[] = {
      {"struct A {\n  static inline int n = 0;\n};\n", true},
      {"struct A {\n  static inline std::vector<int> v;\n};\n", true},
      {"struct A {\n  static std::function<void(int)> f;\n};\n", true},
      {"void F() {\n  static std::map<int, int> made;\n}\n", true},
      {"void F() {\n  static int made[2];\n}\n", true},
      {"struct A {\n  static inline const char* name = \"x\";\n};\n", true},
      {"thread_local int calls = 0;\n", true},
      {"namespace {\nint counter = 0;\n}\n", true},
      {"namespace {\nstd::vector<Engine*> live;\n}\n", true},
      {"auto handler = [](int) {};\n", true},
      {"extern int elsewhere;\n", true},
      {"struct A {\n  static inline const engine::EngineStatic<int> n{0};\n};\n", false},
      {"void F() {\n  static const engine::EngineStatic<std::map<int, int>> made;\n}\n", false},
      {"struct A {\n  static constexpr const char* kName = \"x\";\n};\n", false},
      {"struct A {\n  static const char* const kName;\n};\n", false},
      {"struct A {\n  static void Reset();\n  static A* Make(int a) { return nullptr; }\n};\n",
       false},
      {"struct A {\n  static std::vector<int> Of(const std::map<int, int>& m);\n};\n", false},
      {"const int kLimit = 3;\nconstexpr float kStep = 0.02f;\n", false},
      {"void F() {\n  auto s = static_cast<int>(2.5);\n  static_assert(true);\n}\n", false},
      {"int Add(int a, int b) {\n  return a + b;\n}\nbool operator==(A a, A b);\n", false},
      {"// static int counter = 0;\nconst char* const kText = \"static int n;\";\n", false},
  };
  for (const Snippet& c : cases) EXPECT_EQ(!MutableStatics(c.code).empty(), c.caught) << c.code;
}

// Statics that belong to the process: the engines alive and the one current, the numbers given
// to objects and to EngineStatic fields (unique in the process), the value an EngineStatic gives
// with no engine alive, the memory kept for timed sequences and the count of allocations, the
// log's capture for tests, one-time library set-up, the flag a signal handler sets, and the
// count that keeps the names of side files' temporary copies unique in the process.
const std::set<std::pair<std::string, std::string>> kProcessWide = {
    {"engine/core/Sequence.cpp", "thread_local FreeBlocks freeSequenceBlocks;"},
    {"engine/core/AllocationCount.cpp", "std::atomic<std::uint64_t> allocationsMade{0};"},
    {"engine/core/Log.cpp", "std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> capture;"},
    {"app/GameApp.cpp", "std::atomic<bool> interrupted{false};"},
    {"engine/core/Engine.cpp", "std::vector<Engine*> liveEngines;"},
    {"engine/core/Engine.cpp", "Engine* current = nullptr;"},
    {"engine/core/Engine.cpp", "static std::size_t next = 0;"},
    {"engine/core/Component.cpp", "static std::uint64_t lastId = 0;"},
    {"engine/core/Transform.cpp", "static std::uint64_t last = 0;"},
    {"engine/core/GameObject.h", "static std::atomic<std::uint64_t> last{0};"},
    {"engine/core/EngineStatic.h", "static thread_local std::unique_ptr<Slot> orphan;"},
    {"engine/platform/CurlHttpClient.cpp", "static std::once_flag once;"},
    {"engine/platform/MixerAudio.cpp", "static std::string first;"},
    {"engine/platform/MixerAudio.cpp", "static bool done = false;"},
    {"engine/platform/RecordFile.cpp", "static std::atomic<unsigned> count{0};"},
};

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  const std::size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

TEST(Statics, EveryMutableStaticOfTheGameBelongsToAnEngine) {
  const std::filesystem::path root = DEEPFIN_SOURCE_DIR;
  std::vector<std::string> stray;
  int files = 0;
  for (const char* folder : {"engine", "profile", "arena", "match", "menu", "services",
                             "presentation", "scenes", "app"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
      for (const Finding& f : MutableStatics(text.str()))
        if (!kProcessWide.contains({rel, Trimmed(f.text)}))
          stray.push_back(rel + ":" + std::to_string(f.line) + ": " + Trimmed(f.text));
    }
  }
  EXPECT_GT(files, 100) << "the sources were not found under " << root;
  std::string list;
  for (const std::string& s : stray) list += "  " + s + "\n";
  EXPECT_TRUE(stray.empty())
      << "mutable statics outside EngineStatic (declare them `static inline const "
         "engine::EngineStatic<T> name{start};`, so each engine has its own and a new one "
         "starts fresh):\n"
      << list;
}

}  // namespace
}  // namespace deepfin
