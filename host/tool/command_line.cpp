// Option parsing: "--name value" and "--name=value" alike, options anywhere after the command.
#include "host/tool/command_line.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "host/core/host_error.h"

namespace plughost {

namespace {

[[noreturn]] void usage(const std::string& message) {
  throw HostError(ExitCode::usage, message);
}
[[noreturn]] void badOption(const std::string& message) {
  throw HostError(ExitCode::badOption, message);
}

// A whole decimal integer, nothing before or after it.
std::optional<long long> parseInteger(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A whole finite decimal number.
std::optional<double> parseNumber(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars refuses a leading plus
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

VstInt32 parseBlockSize(const std::string& text) {
  const auto value = parseInteger(text);
  if (!value || *value < 1 || *value > kMaxBlockSize) {
    badOption("--block wants a frame count from 1 to " + std::to_string(kMaxBlockSize) + ", not '" +
              text + "'");
  }
  return static_cast<VstInt32>(*value);
}

VstInt32 parseProgram(const std::string& text) {
  const auto value = parseInteger(text);
  if (!value || *value < 0 || *value > INT32_MAX) {
    badOption("--program wants a program number, not '" + text + "'");
  }
  return static_cast<VstInt32>(*value);
}

ParameterSetting parseParameter(const std::string& text) {
  // The value follows the last '=', so that a name may hold one.
  const auto equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0) {
    badOption("--param wants INDEX=VALUE or NAME=VALUE, not '" + text + "'");
  }
  const std::string key = text.substr(0, equals);
  const auto index = parseInteger(key);
  ParameterSetting setting;
  if (!index) {
    const bool numeric = key.find_first_not_of("+-0123456789") == std::string::npos;
    if (numeric) badOption("--param index must be a parameter number, not '" + key + "'");
    setting.name = key;
  } else if (*index < 0 || *index > INT32_MAX) {
    badOption("--param index must be a parameter number, not '" + key + "'");
  }
  const std::string valueText = text.substr(equals + 1);
  const auto value = parseNumber(valueText);
  if (!value) badOption("--param value must be a number, not '" + valueText + "'");
  if (*value < 0.0 || *value > 1.0) {
    badOption("--param value must lie between 0 and 1, not " + valueText);
  }
  setting.index = index ? static_cast<VstInt32>(*index) : -1;
  setting.value = static_cast<float>(*value);
  return setting;
}

float parseRate(const std::string& text) {
  const auto value = parseNumber(text);
  if (!value || *value < 1.0 || *value > 10'000'000.0) {
    badOption("--rate wants a sample rate in Hz, not '" + text + "'");
  }
  return static_cast<float>(*value);
}

Precision parsePrecision(const std::string& text) {
  if (text == "single") return Precision::single;
  if (text == "double") return Precision::double_;
  badOption("--precision wants single or double, not '" + text + "'");
}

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
    if (done()) usage(option + " needs a value");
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

void noInlineValue(const ArgumentCursor& cursor, const std::string& option) {
  if (cursor.hasInlineValue()) usage(option + " takes no value");
}

InfoCommand parseInfo(const std::vector<std::string>& args) {
  InfoCommand command;
  std::vector<std::string> positional;
  ArgumentCursor cursor(args, 1);
  while (!cursor.done()) {
    const std::string arg = cursor.take();
    if (arg == "--json") {
      noInlineValue(cursor, arg);
      command.json = true;
    } else if (arg == "--rate") {
      command.sampleRate = parseRate(cursor.value(arg));
    } else if (arg == "--block") {
      command.blockSize = parseBlockSize(cursor.value(arg));
    } else if (arg == "--program") {
      command.program = parseProgram(cursor.value(arg));
    } else if (arg == "--param") {
      command.parameters.push_back(parseParameter(cursor.value(arg)));
    } else if (cursor.isOption(arg)) {
      usage("unknown option for info: " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) usage("info wants one plug-in path");
  command.plugin = positional[0];
  return command;
}

ProcessCommand parseProcess(const std::vector<std::string>& args) {
  ProcessCommand command;
  std::vector<std::string> positional;
  ArgumentCursor cursor(args, 1);
  while (!cursor.done()) {
    const std::string arg = cursor.take();
    if (arg == "--block") {
      command.settings.blockSize = parseBlockSize(cursor.value(arg));
    } else if (arg == "--program") {
      command.settings.program = parseProgram(cursor.value(arg));
    } else if (arg == "--param") {
      command.settings.parameters.push_back(parseParameter(cursor.value(arg)));
    } else if (arg == "--precision") {
      command.settings.precision = parsePrecision(cursor.value(arg));
    } else if (arg == "--format") {
      const std::string v = cursor.value(arg);
      command.format = parseSampleEncoding(v);
      if (!command.format) badOption("--format wants float, pcm16 or pcm24, not '" + v + "'");
    } else if (arg == "--quiet") {
      noInlineValue(cursor, arg);
      command.quiet = true;
    } else if (arg == "--tail") {
      const std::string v = cursor.value(arg);
      if (v == "auto") {
        command.settings.autoTail = true;
        command.settings.tailFrames = 0;
      } else {
        const auto frames = parseInteger(v);
        if (!frames || *frames < 0 || *frames > (1ll << 40)) {
          badOption("--tail wants a frame count or auto, not '" + v + "'");
        }
        command.settings.tailFrames = *frames;
        command.settings.autoTail = false;
      }
    } else if (cursor.isOption(arg)) {
      usage("unknown option for process: " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) usage("process wants PLUGIN IN OUT");
  command.plugin = positional[0];
  command.input = positional[1];
  command.output = positional[2];
  return command;
}

EditorCommand parseEditor(const std::vector<std::string>& args) {
  EditorCommand command;
  std::vector<std::string> positional;
  ArgumentCursor cursor(args, 1);
  while (!cursor.done()) {
    const std::string arg = cursor.take();
    if (arg == "--rate") {
      command.sampleRate = parseRate(cursor.value(arg));
    } else if (arg == "--block") {
      command.blockSize = parseBlockSize(cursor.value(arg));
    } else if (arg == "--program") {
      command.program = parseProgram(cursor.value(arg));
    } else if (arg == "--param") {
      command.parameters.push_back(parseParameter(cursor.value(arg)));
    } else if (arg == "--screenshot") {
      command.screenshot = cursor.value(arg);
      if (command.screenshot->empty()) badOption("--screenshot wants a file name");
    } else if (arg == "--close-after") {
      const std::string v = cursor.value(arg);
      const auto ms = parseInteger(v);
      if (!ms || *ms < 0 || *ms > INT32_MAX) {
        badOption("--close-after wants milliseconds, not '" + v + "'");
      }
      command.closeAfterMs = static_cast<std::int32_t>(*ms);
    } else if (cursor.isOption(arg)) {
      usage("unknown option for editor: " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) usage("editor wants one plug-in path");
  command.plugin = positional[0];
  return command;
}

// The items of a comma-separated list; an empty item stays (and is then refused).
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> items;
  for (std::size_t begin = 0; begin <= text.size();) {
    auto end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    items.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return items;
}

// "PATH@0=0.25,Right=0.7": the settings of one plug-in. A path whose part after its last '@' is
// no such list stays a path (file names may hold an '@').
BenchPlugin parseBenchPlugin(const std::string& text) {
  const auto at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return {text, {}};
  BenchPlugin plugin{text.substr(0, at), {}};
  for (const std::string& item : splitCommas(text.substr(at + 1))) {
    // Every item must look like INDEX=VALUE or NAME=VALUE with a number for the value;
    // parseParameter then checks the rest.
    const auto equals = item.rfind('=');
    if (equals == std::string::npos || equals == 0 || !parseNumber(item.substr(equals + 1))) {
      return {text, {}};
    }
    plugin.parameters.push_back(parseParameter(item));
  }
  return plugin;
}

std::vector<VstInt32> parseBlockList(const std::string& text) {
  std::vector<VstInt32> blocks;
  for (const std::string& item : splitCommas(text)) {
    const auto value = parseInteger(item);
    if (!value || *value < 1 || *value > kMaxBlockSize) {
      badOption("--blocks wants frame counts from 1 to " + std::to_string(kMaxBlockSize) +
                " separated by commas, not '" + text + "'");
    }
    blocks.push_back(static_cast<VstInt32>(*value));
  }
  return blocks;
}

BenchCommand parseBench(const std::vector<std::string>& args) {
  BenchCommand command;
  ArgumentCursor cursor(args, 1);
  while (!cursor.done()) {
    const std::string arg = cursor.take();
    if (arg == "--rate") {
      command.sampleRate = parseRate(cursor.value(arg));
    } else if (arg == "--blocks") {
      command.blocks = parseBlockList(cursor.value(arg));
    } else if (arg == "--param") {
      command.parameters.push_back(parseParameter(cursor.value(arg)));
    } else if (arg == "--precision") {
      command.precision = parsePrecision(cursor.value(arg));
    } else if (arg == "--rounds") {
      const std::string v = cursor.value(arg);
      const auto rounds = parseInteger(v);
      if (!rounds || *rounds < 1 || *rounds > 1000) {
        badOption("--rounds wants a count from 1 to 1000, not '" + v + "'");
      }
      command.rounds = static_cast<int>(*rounds);
    } else if (arg == "--json") {
      noInlineValue(cursor, arg);
      command.json = true;
    } else if (cursor.isOption(arg)) {
      usage("unknown option for bench: " + arg);
    } else {
      command.plugins.push_back(parseBenchPlugin(arg));
    }
  }
  if (command.plugins.empty()) usage("bench wants at least one plug-in path");
  return command;
}

std::vector<float> parseRateList(const std::string& text) {
  std::vector<float> rates;
  for (const std::string& item : splitCommas(text)) {
    const auto value = parseNumber(item);
    if (!value || *value < 1.0 || *value > 10'000'000.0) {
      badOption("--rates wants sample rates in Hz separated by commas, not '" + text + "'");
    }
    rates.push_back(static_cast<float>(*value));
  }
  return rates;
}

ValidateCommand parseValidate(const std::vector<std::string>& args) {
  ValidateCommand command;
  std::vector<std::string> positional;
  ArgumentCursor cursor(args, 1);
  auto count = [](const std::string& option, const std::string& v, long long low, long long high) {
    const auto n = parseInteger(v);
    if (!n || *n < low || *n > high) {
      badOption(option + " wants a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + v + "'");
    }
    return *n;
  };
  while (!cursor.done()) {
    const std::string arg = cursor.take();
    if (arg == "--strictness") {
      command.strictness = static_cast<int>(count(arg, cursor.value(arg), 1, 10));
    } else if (arg == "--rates") {
      command.rates = parseRateList(cursor.value(arg));
    } else if (arg == "--blocks") {
      command.blocks = parseBlockList(cursor.value(arg));
    } else if (arg == "--seed") {
      command.seed = static_cast<std::uint32_t>(count(arg, cursor.value(arg), 0, UINT32_MAX));
    } else if (arg == "--repeat") {
      command.repeat = static_cast<int>(count(arg, cursor.value(arg), 1, 1000));
    } else if (arg == "--json") {
      noInlineValue(cursor, arg);
      command.json = true;
    } else if (cursor.isOption(arg)) {
      usage("unknown option for validate: " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) usage("validate wants one plug-in path");
  command.plugin = positional[0];
  return command;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) usage("no command given (try --help)");
  const std::string& first = args[0];
  if (first == "--help" || first == "-h" || first == "help") return HelpCommand{};
  if (first == "--version") return VersionCommand{};
  if (first == "--man") return ManCommand{};
  // Help asked for after a command, before any "--".
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "--help" || args[i] == "-h") return HelpCommand{};
  }
  if (first == "info") return parseInfo(args);
  if (first == "process") return parseProcess(args);
  if (first == "editor") return parseEditor(args);
  if (first == "bench") return parseBench(args);
  if (first == "validate") return parseValidate(args);
  usage("unknown command: " + first + " (try --help)");
}

namespace {

constexpr const char* kSynopsis =
    "plughost info PLUGIN [--json] [--rate HZ] [--block FRAMES] [--program N]\n"
    "              [--param PARAM=VALUE]...\n"
    "plughost process PLUGIN IN OUT [--param PARAM=VALUE]... [--program N]\n"
    "              [--block FRAMES] [--precision single|double]\n"
    "              [--format float|pcm16|pcm24] [--tail FRAMES|auto] [--quiet]\n"
    "plughost editor PLUGIN [--param PARAM=VALUE]... [--program N] [--rate HZ]\n"
    "              [--block FRAMES] [--screenshot FILE.png] [--close-after MS]\n"
    "plughost bench PLUGIN[@PARAM=VALUE,...]... [--rate HZ] [--blocks N,N,...]\n"
    "              [--param PARAM=VALUE]... [--precision single|double]\n"
    "              [--rounds N] [--json]\n"
    "plughost validate PLUGIN [--strictness 1..10] [--rates HZ,HZ,...]\n"
    "              [--blocks N,N,...] [--seed S] [--repeat N] [--json]\n"
    "plughost --help | --version | --man\n";

constexpr const char* kCommands =
    "info      describes a plug-in: names, ids, counts, flags, parameters, programs,\n"
    "          can-do answers and editor size (as JSON with --json)\n"
    "process   runs an audio file through a plug-in at the file's sample rate; mono\n"
    "          files feed both inputs; the output keeps the input's format unless\n"
    "          --format says otherwise (defaults: --block 1024, --precision single);\n"
    "          IN or OUT may be - for standard input or output (WAV); --tail feeds\n"
    "          FRAMES frames of silence after the input, or with auto until the output\n"
    "          has been silent for a second (at most 60 s), ending at its last sound\n"
    "editor    shows the plug-in's editor in a window and idles it every 20 ms until\n"
    "          the window is closed; --screenshot writes the editor's pixels as PNG\n"
    "          once it has painted, then closes; --close-after closes it after MS\n"
    "bench     times plug-ins side by side in one process on the same signal, in\n"
    "          interleaved rounds after a warm-up, with a plain copy as baseline:\n"
    "          nanoseconds per frame (median, min, max) and the ratios to the copy and\n"
    "          to the first plug-in (defaults: --rate 48000, --blocks 32,512,4096,\n"
    "          --rounds 21); PLUGIN@0=0.25,1=0.7 sets parameters of that plug-in only\n"
    "validate  runs named checks against a plug-in (loading, texts within their\n"
    "          buffers, programs, parameters, processing at every rate and block size,\n"
    "          threads, editor) and prints PASS, FAIL or SKIP with a reason for each;\n"
    "          --strictness (default 5) sets how many rates, sizes and rounds run\n";

constexpr const char* kNotes =
    "PARAM is a parameter's index or its name as the plug-in gives it (any case);\n"
    "VALUE lies between 0 and 1. --help after a command shows this text. Options\n"
    "may come anywhere after the command; -- ends them.\n";

// Escapes for roff: a backslash, and a dot or quote that would start a request.
std::string roffLine(const std::string& line) {
  std::string out;
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) out += "\\&";
  for (char c : line) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

void roffBlock(std::ostringstream& out, const char* text) {
  out << ".nf\n";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out << roffLine(line) << "\n";
  out << ".fi\n";
}

}  // namespace

std::string usageText() {
  std::ostringstream text;
  text << "usage:\n";
  std::istringstream synopsis(kSynopsis);
  for (std::string line; std::getline(synopsis, line);) text << "  " << line << "\n";
  text << "\n" << kCommands << "\n" << kNotes << "\nexit codes:\n";
  for (const ExitCodeInfo& info : exitCodeTable()) {
    const std::string number = std::to_string(toInt(info.code));
    text << "  " << std::string(3 - number.size(), ' ') << number << "  " << info.meaning << "\n";
  }
  return text.str();
}

std::string manPageText(const std::string& version) {
  std::ostringstream man;
  man << ".TH PLUGHOST 1 \"\" \"plughost " << version << "\" \"User Commands\"\n"
      << ".SH NAME\nplughost \\- inspect, run, show and time VST 2.4 plug-ins\n"
      << ".SH SYNOPSIS\n";
  roffBlock(man, kSynopsis);
  man << ".SH COMMANDS\n";
  roffBlock(man, kCommands);
  man << ".SH NOTES\n";
  roffBlock(man, kNotes);
  man << ".SH EXIT STATUS\n.nf\n";
  for (const ExitCodeInfo& info : exitCodeTable()) {
    man << toInt(info.code) << "\t" << roffLine(std::string(info.meaning)) << "\n";
  }
  man << ".fi\n";
  return man.str();
}

}  // namespace plughost
