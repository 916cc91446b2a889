// The texts made from the option tables: every option in its command's synopsis, --help and
// manual page, and the README's synopses the same as the tables' (a README that lags behind the
// tool fails here).
#include "host/tool/usage_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace hosttest {
namespace {

using namespace plughost;

// Collapses every run of spaces and newlines into one space and drops leading and trailing space,
// so "a \n  b " becomes "a b". This lets a README's wrapping differ from the tool's.
std::string normalised(const std::string& text) {
  std::istringstream words(text);
  std::string out;
  for (std::string word; words >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The synopses in the README's sh blocks, by command: a line "plughost WORD" followed by a
// placeholder (examples give real paths), with its indented or backslash-continued lines.
std::multimap<std::string, std::string> readmeSynopses(std::istream& readme) {
  // A start line needs a space and a capital letter after the command word. Synopses begin with
  // placeholders such as PLUGIN, while examples give real paths, such as "plughost bench a.so
  // b.so", which do not match.
  static const std::regex kStart(R"(^plughost ([a-z-]+) [A-Z].*)");
  std::multimap<std::string, std::string> synopses;
  bool inShell = false;
  std::string command;
  std::string text;
  // Stores the synopsis collected so far, if one is open, and resets. It runs at every fence,
  // before each line that does not continue a synopsis, and at the end of input.
  auto finish = [&] {
    if (!command.empty()) synopses.emplace(command, normalised(text));
    command.clear();
    text.clear();
  };
  for (std::string line; std::getline(readme, line);) {
    // Any fence ends the current synopsis. Only an opening "```sh" makes the following lines
    // count; a closing "```" or another language switches collection off.
    if (line.rfind("```", 0) == 0) {
      finish();
      inShell = line == "```sh";
      continue;
    }
    if (!inShell) continue;
    // A line continues the synopsis when the collected text ends in a backslash or the line itself
    // starts with a space.
    const bool continued = !text.empty() && (text.back() == '\\' || line.rfind(' ', 0) == 0);
    if (!command.empty() && continued) {
      // The backslash is dropped before joining; the extra spaces are removed later by normalised.
      if (text.back() == '\\') text.pop_back();
      text += " " + line;
      continue;
    }
    // Any other line closes the open synopsis. If it does not match kStart, nothing is collected
    // until a line that does.
    finish();
    std::smatch m;
    if (std::regex_match(line, m, kStart)) {
      command = m[1];
      text = line;
    }
  }
  finish();
  return synopses;
}

TEST(UsageText, ReadmeSynopsesFollowTheOptionTables) {
  std::ifstream readme(QLN_README_PATH);
  ASSERT_TRUE(readme) << QLN_README_PATH;
  const auto synopses = readmeSynopses(readme);
  // The multimap keeps duplicates, so every README synopsis is checked against the tool's
  // commands.
  for (const auto& [command, text] : synopses) {
    EXPECT_NE(findCommand(command), nullptr)
        << "the README shows a command the tool lacks: " << text;
  }
  for (const CommandDefinition& command : commandTable()) {
    const std::string name(command.name);
    // Exactly one synopsis per command: a duplicate shows as a count of 2, a missing one as 0.
    ASSERT_EQ(synopses.count(name), 1u) << "one synopsis of " << name << " in the README";
    EXPECT_EQ(synopses.find(name)->second, normalised(synopsis(command)))
        << "the README's synopsis of " << name << " differs from the tool's; it should read\n"
        << synopsis(command);
  }
}

TEST(UsageText, ReadmeSynopsisReaderJoinsContinuedLines) {
  // The first line lies outside any fence and the bench line has no capital placeholder, so
  // neither counts. Info continues by indentation and process by a trailing backslash.
  std::istringstream readme(
      "plughost info PLUGIN [--outside]\n"
      "```sh\n"
      "plughost info PLUGIN [--json]\n"
      "              [--rate HZ]\n"
      "plughost bench a.so b.so\n"
      "plughost process PLUGIN IN OUT \\\n"
      "[--quiet]\n"
      "```\n");
  const auto synopses = readmeSynopses(readme);
  ASSERT_EQ(synopses.size(), 2u);
  EXPECT_EQ(synopses.find("info")->second, "plughost info PLUGIN [--json] [--rate HZ]");
  EXPECT_EQ(synopses.find("process")->second, "plughost process PLUGIN IN OUT [--quiet]");
}

TEST(UsageText, EveryOptionInSynopsisHelpAndManualPage) {
  const std::string usage = usageText();
  const std::string man = manPageText("1.0");
  for (const CommandDefinition& command : commandTable()) {
    SCOPED_TRACE(std::string(command.name));
    const std::string lines = synopsis(command);
    const std::string help = commandHelpText(command);
    // Only the synopsis's first line is looked for in the usage text, since the wrapped lines that
    // follow may be laid out differently there.
    EXPECT_NE(usage.find(lines.substr(0, lines.find('\n'))), std::string::npos);
    std::istringstream wrapped(lines + help);
    // No wrapped line of the synopsis or the help may be longer than 82 characters.
    for (std::string line; std::getline(wrapped, line);) EXPECT_LE(line.size(), 82u) << line;
    EXPECT_NE(man.find(".SS " + std::string(command.name) + "\n"), std::string::npos);
    for (const OptionDefinition& option : command.options) {
      std::string usage(option.name);
      if (!option.placeholder.empty()) usage += " " + std::string(option.placeholder);
      // Each option must appear in brackets with its placeholder, if it has one, and with "..."
      // after the bracket when it may be repeated. The check is made on the normalised synopsis,
      // so it holds however the lines wrap.
      EXPECT_NE(normalised(lines).find("[" + usage + "]" + (option.repeatable ? "..." : "")),
                std::string::npos)
          << usage;
      // In the help, each option starts a line indented by two spaces.
      EXPECT_NE(help.find("\n  " + usage), std::string::npos) << usage;
      // The first 20 characters of the option's help text must appear, which is enough to show
      // that the description was included.
      EXPECT_NE(help.find(std::string(option.help.substr(0, 20))), std::string::npos) << usage;
      std::string roffName = "\\fB";
      // In roff, each hyphen becomes "\-" and the name is set in bold between \fB and \fR, so
      // "--json" is looked for as "\fB\-\-json\fR".
      for (char c : option.name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
      EXPECT_NE(man.find(".TP\n" + roffName + "\\fR"), std::string::npos) << usage;
    }
    // --trace is not in any command's own table, yet every command's help must list it. The manual
    // page gives it once, in its own section.
    EXPECT_NE(help.find("\n  --trace "), std::string::npos) << "the options of every command";
  }
  EXPECT_NE(man.find(".SH OPTIONS OF EVERY COMMAND\n.TP\n\\fB\\-\\-trace\\fR\n"),
            std::string::npos);
}

}  // namespace
}  // namespace hosttest
