// The texts made from the option tables: the synopsis of each command, the usage text of
// --help, each command's own --help and the manual page.
#pragma once

#include <string>
#include <string_view>

#include "host/tool/option_table.h"

namespace plughost {

// "plughost info PLUGIN [--json] ...", wrapped before 80 columns with the continuation lines
// indented under the first operand; every line ends in a newline.
std::string synopsis(const CommandDefinition& command);

// The usage text of plughost --help.
std::string usageText();
// What plughost COMMAND --help shows: synopsis, summary and every option with its help.
std::string commandHelpText(const CommandDefinition& command);
// The manual page in roff, for man(1); version: the tool's.
std::string manPageText(const std::string& version);

}  // namespace plughost
