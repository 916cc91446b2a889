// Option parsing: "--name value" and "--name=value" alike, options anywhere after the command,
// each looked up in the command's table and then among the options of every command.
#include "host/tool/command_line.h"

#include "host/tool/option_table.h"
#include "host/tool/option_values.h"

namespace plughost {

namespace {

// Walks the arguments after the command: options (with their values) and positionals.
class ArgumentCursor {
 public:
  ArgumentCursor(const std::vector<std::string>& args, std::size_t start)
      : args_(args), next_(start) {}

  bool done() {
    skipSeparator();
    return next_ >= args_.size();
  }
  // The next argument; for "--name=value" the name, with the value kept for value().
  std::string take() {
    skipSeparator();
    std::string arg = args_[next_++];
    pending_.reset();
    takenLiterally_ = literal_;
    if (!literal_ && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      const auto equals = arg.find('=');
      if (equals != std::string::npos) {
        pending_ = arg.substr(equals + 1);
        arg.resize(equals);
      }
    }
    return arg;
  }
  bool hasInlineValue() const { return pending_.has_value(); }
  // The argument last taken is an option (after "--" nothing is).
  bool isOption(const std::string& arg) const {
    return !takenLiterally_ && arg.size() > 1 && arg[0] == '-';
  }
  std::string value(const std::string& option) {
    if (pending_) {
      std::string v = *pending_;
      pending_.reset();
      return v;
    }
    if (done()) usageError(option + " needs a value");
    return args_[next_++];
  }

 private:
  // "--" ends the options: every argument after it is a plain one, even "-x".
  void skipSeparator() {
    if (!literal_ && next_ < args_.size() && args_[next_] == "--") {
      literal_ = true;
      ++next_;
    }
  }

  const std::vector<std::string>& args_;
  std::size_t next_;
  std::optional<std::string> pending_;
  bool literal_ = false;
  bool takenLiterally_ = false;
};

bool isHelp(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

// An option of every command, given before the command's name.
bool takeGlobalOption(CommandLine& line, const std::string& arg) {
  const auto equals = arg.find('=');
  const OptionDefinition* option = findOption(globalOptions(), arg.substr(0, equals));
  if (!option || !option->apply) return false;
  if (equals != std::string::npos) usageError(std::string(option->name) + " takes no value");
  option->apply(line, {});
  return true;
}

const CommandDefinition& knownCommand(const std::string& name) {
  const CommandDefinition* command = findCommand(name);
  if (!command) usageError("unknown command: " + name + " (try --help)");
  return *command;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::size_t first = 0;
  while (first < args.size() && takeGlobalOption(line, args[first])) ++first;
  if (first == args.size()) usageError("no command given (try --help)");
  const std::string& name = args[first];
  if (isHelp(name) || name == "help") {
    // "help COMMAND" shows that command's options.
    if (name == "help" && first + 1 < args.size()) {
      line.command = HelpCommand{std::string(knownCommand(args[first + 1]).name)};
    } else {
      line.command = HelpCommand{};
    }
    return line;
  }
  if (name == "--version") {
    line.command = VersionCommand{};
    return line;
  }
  if (name == "--man") {
    line.command = ManCommand{};
    return line;
  }
  const CommandDefinition& definition = knownCommand(name);
  // Help asked for after the command, before any "--", wins over every error.
  for (std::size_t i = first + 1; i < args.size() && args[i] != "--"; ++i) {
    if (isHelp(args[i])) {
      line.command = HelpCommand{std::string(definition.name)};
      return line;
    }
  }

  line.command = definition.make();
  std::vector<std::string> operands;
  ArgumentCursor cursor(args, first + 1);
  while (!cursor.done()) {
    const std::string arg = cursor.take();
    if (!cursor.isOption(arg)) {
      operands.push_back(arg);
      continue;
    }
    const OptionDefinition* option = findOption(definition.options, arg);
    if (!option) option = findOption(globalOptions(), arg);
    if (!option || !option->apply) {
      std::string what = "unknown option for ";
      what.append(name).append(": ").append(arg);
      usageError(what);
    }
    if (option->placeholder.empty()) {
      if (cursor.hasInlineValue()) usageError(arg + " takes no value");
      option->apply(line, {});
    } else {
      option->apply(line, cursor.value(arg));
    }
  }
  definition.takeOperands(line.command, operands);
  return line;
}

}  // namespace plughost
