// The tool's commands and their options, one table per command. The parser walks the tables,
// and each command's --help, the manual page and the README's synopses are made from them, so
// that what the tool accepts and what it says it accepts cannot drift apart.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/tool/command_line.h"

namespace plughost {

struct OptionDefinition {
  std::string_view name;         // "--rate"
  std::string_view placeholder;  // "HZ"; empty for an option that takes no value
  std::string_view help;         // one sentence for --help and the manual page
  bool repeatable = false;       // each time adds to the earlier ones
  // Stores the value (empty for an option without one); throws HostError for a bad one.
  void (*apply)(CommandLine& line, const std::string& value) = nullptr;
};

struct CommandDefinition {
  std::string_view name;
  std::string_view operands;  // as the synopsis shows them
  std::string_view summary;   // what the command does, one paragraph
  std::span<const OptionDefinition> options;
  Command (*make)();  // the command with its defaults
  // Checks the count of the arguments that are not options and stores them.
  void (*takeOperands)(Command& command, const std::vector<std::string>& operands);
};

std::span<const CommandDefinition> commandTable();
const CommandDefinition* findCommand(std::string_view name);

// Options every command takes, before or after its name. --help has no apply: the parser looks
// for it before anything else.
std::span<const OptionDefinition> globalOptions();

const OptionDefinition* findOption(std::span<const OptionDefinition> options,
                                   std::string_view name);

}  // namespace plughost
