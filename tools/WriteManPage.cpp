// Writes the manual page, deepfin.6, from the command line's own --help text, for the install:
//   deepfin_manpage FILE DATE SUMMARY
// DATE (YYYY-MM-DD) heads the page and SUMMARY is its one-line description. The help's usage
// lines become the synopsis, its first paragraphs the description, and each "heading:" of it
// (options, commands) a section whose "  TERM  text" lines are tagged paragraphs.

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "profile/Version.h"

namespace {

// Roff's own characters made plain: backslashes, and a dot or quote opening a line.
std::string Plain(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// Plain text whose dashes are minus signs in a word that starts with one (an option, "--"), as
// the terminal prints them; a dash inside a word ("no-network") stays a hyphen.
std::string Text(const std::string& text) {
  const std::string plain = Plain(text);
  std::string out;
  bool option = false;  // the current word started with a dash
  for (size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == ' ') option = false;
    const bool start = i == 0 || plain[i - 1] == ' ' || plain[i - 1] == '(' ||
                       plain[i - 1] == '[' || plain[i - 1] == '|';
    if (c == '-' && start) option = true;
    out += c == '-' && option ? std::string("\\-") : std::string(1, c);
  }
  return out;
}

// A placeholder of the help: capitals, digits, "|" and "-" only ("DIR", "FILE|-").
bool IsPlaceholder(const std::string& word) {
  bool letter = false;
  for (char c : word) {
    if (std::isupper(static_cast<unsigned char>(c)))
      letter = true;
    else if (!std::isdigit(static_cast<unsigned char>(c)) && c != '|' && c != '-' && c != ',')
      return false;
  }
  return letter;
}

// A term of the help ("--data-dir DIR", "set KEY VALUE"): words in bold, placeholders in italics.
std::string Term(const std::string& term) {
  std::istringstream words(term);
  std::string word, out;
  while (words >> word) {
    if (!out.empty()) out += ' ';
    out += (IsPlaceholder(word) ? "\\fI" : "\\fB") + Text(word) + "\\fR";
  }
  return out;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "Eat smaller fish" as a manual page's name line has it: "eat smaller fish".
std::string LowerFirst(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

std::string Trim(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string ManPage(const std::string& help, const std::string& date, const std::string& summary) {
  std::vector<std::string> lines;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  std::ostringstream page;
  page << ".TH DEEPFIN 6 \"" << date << "\" \"deepfin " << deepfin::kVersion << "\" \"Games\"\n"
       << ".SH NAME\n"
       << "deepfin \\- " << Text(LowerFirst(summary)) << "\n"
       << ".SH SYNOPSIS\n.nf\n";
  size_t i = 0;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    std::string line = Trim(lines[i]);
    if (line.starts_with("usage: ")) line = line.substr(7);
    if (line.starts_with("deepfin"))
      page << "\\fBdeepfin\\fR" << Text(line.substr(7)) << "\n";
    else
      page << Text(line) << "\n";
  }
  page << ".fi\n.SH DESCRIPTION\n";
  bool paragraph = false;  // a tagged paragraph is open: continuation lines belong to it
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) {
      paragraph = false;
      continue;
    }
    if (line[0] != ' ' && line.back() == ':') {
      page << ".SH " << Upper(line.substr(0, line.size() - 1)) << "\n";
      paragraph = false;
      continue;
    }
    if (line[0] != ' ') {
      page << ".PP\n" << Text(line) << "\n";
      continue;
    }
    if (paragraph && line.starts_with("      ")) {
      page << Text(Trim(line)) << "\n";
      continue;
    }
    const std::string body = Trim(line);
    const size_t gap = body.find("  ");
    if (body[0] == '(' || gap == std::string::npos) {
      page << ".PP\n" << Text(body) << "\n";
      paragraph = false;
      continue;
    }
    page << ".TP\n" << Term(body.substr(0, gap)) << "\n" << Text(Trim(body.substr(gap))) << "\n";
    paragraph = true;
  }
  page << R"(.SH FILES
.TP
\fI$XDG_DATA_HOME/deepfin/\fR (\fI~/.local/share/deepfin/\fR without \fBXDG_DATA_HOME\fR)
The data folder: the profile (\fIprofile.sqlite\fR), the log (\fIdeepfin.log\fR, rotated to
\fIdeepfin.1.log\fR and on), and the records of the consent answer, the rating prompt and the
return reminders (\fIconsent.json\fR, \fIreview.json\fR, \fIreminders.json\fR).
Removing the game leaves the folder as it is.
.SH EXIT STATUS
0 when the run or the command did its work, 1 when it failed (the profile could not be read,
or changes were left unsaved at the end), 2 for a command line it does not understand.
)";
  return page.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: deepfin_manpage FILE DATE SUMMARY\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << ManPage(app::UsageText(), argv[2], argv[3]);
  out.close();
  if (!out) {
    std::cerr << "deepfin_manpage: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
