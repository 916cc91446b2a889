// Synopses, help texts and the manual page, all from the option tables.
#include "host/tool/usage_text.h"

#include <sstream>
#include <vector>

#include "host/core/exit_code.h"

namespace plughost {

namespace {

// Column limit of every wrapped line in the help texts.
constexpr std::size_t kWidth = 80;

constexpr const char* kOtherForms = "plughost --help | --version | --man\n";

constexpr std::string_view kNotes =
    "PARAM is a parameter's index or its name as the plug-in gives it (any case); VALUE lies "
    "between 0 and 1. Options may come anywhere after the command; -- ends them. plughost "
    "COMMAND --help shows a command's options.";

// The option's name, followed after one space by its placeholder when it has one.
std::string optionUsage(const OptionDefinition& option) {
  std::string text(option.name);
  if (!option.placeholder.empty()) text += " " + std::string(option.placeholder);
  return text;
}

// Words of `text` in lines of at most `width` characters (longer words stand alone).
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words{std::string(text)};
  std::string line;
  for (std::string word; words >> word;) {
    // A word opens a new line only when the current line is not empty, so a word longer than width
    // stays whole on a line of its own; e.g. width 10 and "aaaa bbbbbb" give two lines, since 4 +
    // 1 + 6 = 11.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// `text` wrapped, every line after `indent` spaces.
std::string indented(std::string_view text, std::size_t indent) {
  std::string out;
  // Wraps to the width left after the indent, so indented lines still end by column 80.
  for (const std::string& line : wrap(text, kWidth - indent)) {
    out += std::string(indent, ' ') + line + "\n";
  }
  return out;
}

// Two columns: the option with its placeholder, and its help wrapped beside it.
std::string optionRows(std::span<const OptionDefinition> options) {
  constexpr std::size_t kColumn = 26;
  std::string out;
  for (const OptionDefinition& option : options) {
    const std::string left = "  " + optionUsage(option) + (option.repeatable ? " ..." : "");
    const std::string text = std::string(option.help) + (option.repeatable ? "; repeatable" : "");
    const std::vector<std::string> help = wrap(text, kWidth - kColumn);
    std::size_t first = 0;
    // The help starts beside the option only when at least two spaces remain before column 26;
    // e.g. a left part of 24 characters fits, one of 25 gets its own line and all its help goes
    // below.
    if (left.size() + 2 <= kColumn) {
      out += left + std::string(kColumn - left.size(), ' ') + (help.empty() ? "" : help[0]) + "\n";
      first = 1;
    } else {
      out += left + "\n";
    }
    for (std::size_t i = first; i < help.size(); ++i) {
      out += std::string(kColumn, ' ') + help[i] + "\n";
    }
  }
  return out;
}

// Escapes for roff: a backslash, a minus, and a dot or quote that would start a request.
std::string roff(std::string_view text) {
  std::string out;
  // Inserts roff's zero-width character before a leading dot or quote, which keeps the line from
  // being read as a request.
  if (!text.empty() && (text[0] == '.' || text[0] == '\'')) out += "\\&";
  for (char c : text) {
    if (c == '\\') {
      // In roff \e prints a literal backslash.
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

void roffOptions(std::ostringstream& man, std::span<const OptionDefinition> options) {
  for (const OptionDefinition& option : options) {
    man << ".TP\n\\fB" << roff(option.name) << "\\fR";
    if (!option.placeholder.empty()) man << " \\fI" << roff(option.placeholder) << "\\fR";
    if (option.repeatable) man << " ...";
    man << "\n" << roff(option.help) << "\n";
  }
}

}  // namespace

std::string synopsis(const CommandDefinition& command) {
  const std::string head = "plughost " + std::string(command.name) + " ";
  std::string out;
  std::string line = head + std::string(command.operands);
  for (const OptionDefinition& option : command.options) {
    const std::string item = "[" + optionUsage(option) + "]" + (option.repeatable ? "..." : "");
    // Each bracketed option joins the current line while it fits in 80 columns; otherwise the line
    // is ended and a new one starts indented by the width of "plughost NAME ", so continuation
    // lines sit under the operands.
    if (line.size() + 1 + item.size() > kWidth) {
      out += line + "\n";
      line = std::string(head.size(), ' ') + item;
    } else {
      line += " " + item;
    }
  }
  return out + line + "\n";
}

std::string usageText() {
  std::ostringstream text;
  text << "usage:\n";
  for (const CommandDefinition& command : commandTable()) {
    // Each synopsis line, wrapped or not, is indented by two spaces.
    std::istringstream lines(synopsis(command));
    for (std::string line; std::getline(lines, line);) text << "  " << line << "\n";
  }
  text << "  " << kOtherForms << "\ncommands:\n";
  for (const CommandDefinition& command : commandTable()) {
    // The summary is wrapped at indent 12, then the first line's leading spaces are cut by 2 plus
    // the name's length and the name put in front; e.g. a four-letter name keeps 6 spaces, so the
    // summary still starts at column 12.
    const std::string body = indented(command.summary, 12);
    text << "  " << command.name << body.substr(2 + command.name.size());
  }
  text << "\noptions of every command:\n"
       << optionRows(globalOptions()) << "\n"
       << indented(kNotes, 0) << "\nexit codes:\n";
  for (const ExitCodeInfo& info : exitCodeTable()) {
    // Exit code numbers are right-aligned in three columns, e.g. "2" becomes "  2".
    const std::string number = std::to_string(toInt(info.code));
    text << "  " << std::string(3 - number.size(), ' ') << number << "  " << info.meaning << "\n";
  }
  return text.str();
}

std::string commandHelpText(const CommandDefinition& command) {
  std::ostringstream text;
  text << "usage:\n";
  std::istringstream lines(synopsis(command));
  for (std::string line; std::getline(lines, line);) text << "  " << line << "\n";
  text << "\n"
       << indented(command.summary, 0) << "\noptions:\n"
       << optionRows(command.options) << optionRows(globalOptions()) << "\n"
       << indented(kNotes, 0);
  return text.str();
}

std::string manPageText(const std::string& version) {
  std::ostringstream man;
  // The date field is left empty; the version goes into the footer field.
  man << ".TH PLUGHOST 1 \"\" \"plughost " << version << "\" \"User Commands\"\n"
      << ".SH NAME\nplughost \\- inspect, run, show and time VST 2.4 plug-ins\n"
      << ".SH SYNOPSIS\n.nf\n";
  for (const CommandDefinition& command : commandTable()) {
    std::istringstream lines(synopsis(command));
    // Synopsis lines are escaped one by one between .nf and .fi, so roff keeps the wrapping made
    // for the terminal.
    for (std::string line; std::getline(lines, line);) man << roff(line) << "\n";
  }
  man << roff(kOtherForms) << ".fi\n.SH COMMANDS\n";
  for (const CommandDefinition& command : commandTable()) {
    man << ".SS " << command.name << "\n" << roff(command.summary) << "\n";
    roffOptions(man, command.options);
  }
  man << ".SH OPTIONS OF EVERY COMMAND\n";
  roffOptions(man, globalOptions());
  man << ".SH NOTES\n" << roff(kNotes) << "\n.SH EXIT STATUS\n.nf\n";
  for (const ExitCodeInfo& info : exitCodeTable()) {
    man << toInt(info.code) << "\t" << roff(info.meaning) << "\n";
  }
  man << ".fi\n";
  return man.str();
}

}  // namespace plughost
