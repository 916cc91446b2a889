// The option tables of info, process, editor, bench and validate, and the options every command
// takes. Each row stores its value through the value parsers of option_values.h.
#include <algorithm>

#include "host/tool/option_table.h"
#include "host/tool/option_values.h"

namespace plughost {

namespace {

// Used only by the rows of a command's own table, which parseCommandLine applies after setting
// line.command to definition.make(), so the variant already holds C. The --trace row of the global
// table touches only CommandLine::trace and never calls this. If a row were ever put in another
// command's table, std::get would throw std::bad_variant_access.
template <class C>
C& as(CommandLine& line) {
  return std::get<C>(line.command);
}

// Builds the command with its struct defaults before any option is applied. For example,
// BenchCommand starts with blocks 32, 512 and 4096, 21 rounds and 48000 Hz, and each option row
// then overwrites one field.
template <class C>
Command make() {
  return C{};
}

// The operands of a command that takes one plug-in path.
template <class C>
void onePlugin(Command& command, const std::vector<std::string>& operands, std::string_view name) {
  // Zero operands and two operands both give the same usage error. Operands are gathered only
  // after the whole argument list has been walked, so the path may come before, between or after
  // the options.
  if (operands.size() != 1) usageError(std::string(name) + " wants one plug-in path");
  std::get<C>(command).plugin = operands[0];
}

// Shared by the --param rows of info, process and editor. The bench row words its help differently
// because there the setting reaches every plug-in.
constexpr std::string_view kParamHelp = "sets a parameter (by index or name) to VALUE, 0 to 1";

// A row with an empty placeholder is a flag. parseCommandLine rejects "--json=x" for it and calls
// apply with an empty string. A valued option given twice keeps its last value, except --param,
// which appends.
const OptionDefinition kInfoOptions[] = {
    {"--json", "", "prints the description as JSON", false,
     [](CommandLine& l, const std::string&) { as<InfoCommand>(l).json = true; }},
    {"--rate", "HZ", "sets this sample rate before asking (default 44100)", false,
     [](CommandLine& l, const std::string& v) { as<InfoCommand>(l).sampleRate = parseRate(v); }},
    {"--block", "FRAMES", "sets this block size before asking (default 1024)", false,
     [](CommandLine& l, const std::string& v) {
       as<InfoCommand>(l).blockSize = parseBlockSize(v);
     }},
    {"--program", "N", "selects program N before asking", false,
     [](CommandLine& l, const std::string& v) { as<InfoCommand>(l).program = parseProgram(v); }},
    {"--param", "PARAM=VALUE", kParamHelp, true,
     [](CommandLine& l, const std::string& v) {
       // Appends rather than replaces, so each --param is kept in the order given, including
       // repeats of the same parameter.
       as<InfoCommand>(l).parameters.push_back(parseParameter(v));
     }},
};

const OptionDefinition kProcessOptions[] = {
    {"--param", "PARAM=VALUE", kParamHelp, true,
     [](CommandLine& l, const std::string& v) {
       // Process keeps its parameters inside ProcessSettings, next to program, block size and
       // tail, rather than on the command itself.
       as<ProcessCommand>(l).settings.parameters.push_back(parseParameter(v));
     }},
    {"--program", "N", "selects program N before processing", false,
     [](CommandLine& l, const std::string& v) {
       as<ProcessCommand>(l).settings.program = parseProgram(v);
     }},
    {"--block", "FRAMES", "frames per process call (default 1024)", false,
     [](CommandLine& l, const std::string& v) {
       as<ProcessCommand>(l).settings.blockSize = parseBlockSize(v);
     }},
    {"--precision", "single|double", "processes in single or double precision (default single)",
     false,
     [](CommandLine& l, const std::string& v) {
       as<ProcessCommand>(l).settings.precision = parsePrecision(v);
     }},
    {"--format", "float|pcm16|pcm24", "the output's sample format (default: the input's)", false,
     [](CommandLine& l, const std::string& v) {
       // An unknown name comes back as nullopt and becomes badOption. Without --format the field
       // stays nullopt, which the command treats as "the input's format".
       const auto format = parseSampleEncoding(v);
       if (!format) badOption("--format wants float, pcm16 or pcm24, not '" + v + "'");
       as<ProcessCommand>(l).format = format;
     }},
    {"--tail", "FRAMES|auto",
     "feeds FRAMES frames of silence after the input, or with auto until the output has been "
     "silent for a second (at most 60 s), ending at its last sound",
     false,
     [](CommandLine& l, const std::string& v) {
       // Both autoTail and tailFrames are reset before parsing, so a later --tail fully replaces
       // an earlier one. "--tail 100 --tail auto" leaves autoTail true with 0 frames. "--tail auto
       // --tail 100" clears autoTail and keeps 100.
       ProcessSettings& settings = as<ProcessCommand>(l).settings;
       settings.autoTail = v == "auto";
       settings.tailFrames = 0;
       if (settings.autoTail) return;
       const auto frames = parseInteger(v);
       // The frame count must lie between 0 and 2^40 (1099511627776) frames. A non-number, a
       // negative count or anything larger is rejected with the same message.
       if (!frames || *frames < 0 || *frames > (1ll << 40)) {
         badOption("--tail wants a frame count or auto, not '" + v + "'");
       }
       settings.tailFrames = *frames;
     }},
    {"--quiet", "", "shows no progress bar, even on a terminal", false,
     [](CommandLine& l, const std::string&) { as<ProcessCommand>(l).quiet = true; }},
};

const OptionDefinition kEditorOptions[] = {
    {"--param", "PARAM=VALUE", kParamHelp, true,
     [](CommandLine& l, const std::string& v) {
       as<EditorCommand>(l).parameters.push_back(parseParameter(v));
     }},
    {"--program", "N", "selects program N before opening", false,
     [](CommandLine& l, const std::string& v) { as<EditorCommand>(l).program = parseProgram(v); }},
    {"--rate", "HZ", "the sample rate set before opening (default 44100)", false,
     [](CommandLine& l, const std::string& v) { as<EditorCommand>(l).sampleRate = parseRate(v); }},
    {"--block", "FRAMES", "the block size set before opening (default 1024)", false,
     [](CommandLine& l, const std::string& v) {
       as<EditorCommand>(l).blockSize = parseBlockSize(v);
     }},
    {"--screenshot", "FILE.png",
     "writes the editor's pixels as PNG once it has painted, then closes", false,
     [](CommandLine& l, const std::string& v) {
       // An empty value can still arrive from "--screenshot=" or from an empty quoted argument, so
       // it is checked here.
       if (v.empty()) badOption("--screenshot wants a file name");
       as<EditorCommand>(l).screenshot = v;
     }},
    {"--close-after", "MS", "closes the window after MS milliseconds", false,
     [](CommandLine& l, const std::string& v) {
       const auto ms = parseInteger(v);
       // Capping at INT32_MAX makes the static_cast below exact. For example, 2147483648 is
       // rejected instead of wrapping.
       if (!ms || *ms < 0 || *ms > INT32_MAX) {
         badOption("--close-after wants milliseconds, not '" + v + "'");
       }
       as<EditorCommand>(l).closeAfterMs = static_cast<std::int32_t>(*ms);
     }},
};

// The --param rows here hold for every plug-in. Per-plug-in settings come from the PATH@I=V
// operand syntax, which takes effect after these common ones.
const OptionDefinition kBenchOptions[] = {
    {"--rate", "HZ", "the sample rate (default 48000)", false,
     [](CommandLine& l, const std::string& v) { as<BenchCommand>(l).sampleRate = parseRate(v); }},
    {"--blocks", "N,N,...", "the block sizes to time, each on its own (default 32,512,4096)", false,
     [](CommandLine& l, const std::string& v) { as<BenchCommand>(l).blocks = parseBlockList(v); }},
    {"--param", "PARAM=VALUE", "sets a parameter of every plug-in (by index or name), 0 to 1", true,
     [](CommandLine& l, const std::string& v) {
       as<BenchCommand>(l).parameters.push_back(parseParameter(v));
     }},
    {"--precision", "single|double", "times single or double precision (default single)", false,
     [](CommandLine& l, const std::string& v) {
       as<BenchCommand>(l).precision = parsePrecision(v);
     }},
    {"--rounds", "N", "timed rounds per block size, 1 to 1000 (default 21)", false,
     [](CommandLine& l, const std::string& v) {
       const auto rounds = parseInteger(v);
       // A count from 1 to 1000 inclusive always fits the int it is cast to. "0" and "1001" are
       // rejected alike.
       if (!rounds || *rounds < 1 || *rounds > 1000) {
         badOption("--rounds wants a count from 1 to 1000, not '" + v + "'");
       }
       as<BenchCommand>(l).rounds = static_cast<int>(*rounds);
     }},
    {"--json", "", "prints the timings as JSON", false,
     [](CommandLine& l, const std::string&) { as<BenchCommand>(l).json = true; }},
};

const OptionDefinition kValidateOptions[] = {
    {"--strictness", "1..10", "how many rates, block sizes and rounds run (default 5)", false,
     [](CommandLine& l, const std::string& v) {
       // Unlike bench's --rounds, the range check and its message are left to parseCount, given
       // the option's name and the bounds 1 and 10.
       as<ValidateCommand>(l).strictness = static_cast<int>(parseCount("--strictness", v, 1, 10));
     }},
    {"--rates", "HZ,HZ,...", "the sample rates to process at (default: by strictness)", false,
     [](CommandLine& l, const std::string& v) { as<ValidateCommand>(l).rates = parseRateList(v); }},
    {"--blocks", "N,N,...", "the block sizes to process with (default: by strictness)", false,
     [](CommandLine& l, const std::string& v) {
       as<ValidateCommand>(l).blocks = parseBlockList(v);
     }},
    {"--seed", "S", "the seed of the random signals and schedules (default 1)", false,
     [](CommandLine& l, const std::string& v) {
       // parseCount receives the full 0 to UINT32_MAX range, which lets the cast to std::uint32_t
       // keep the value unchanged.
       as<ValidateCommand>(l).seed =
           static_cast<std::uint32_t>(parseCount("--seed", v, 0, UINT32_MAX));
     }},
    {"--repeat", "N", "runs every check N times, 1 to 1000 (default 1)", false,
     [](CommandLine& l, const std::string& v) {
       as<ValidateCommand>(l).repeat = static_cast<int>(parseCount("--repeat", v, 1, 1000));
     }},
    {"--json", "", "prints the results as JSON", false,
     [](CommandLine& l, const std::string&) { as<ValidateCommand>(l).json = true; }},
};

const OptionDefinition kAlignOptions[] = {
    {"--channels", "A,B",
     "the channels to compare, from 1: of one file (default 1,2), or channel A of the first file "
     "and B of the second (default 1,1)",
     false,
     [](CommandLine& l, const std::string& v) {
       // Splits at the first comma, so "1,2,3" passes "2,3" to parseCount as B. Both numbers count
       // from 1, up to 64, and are stored 0-based. For example, "--channels 2,1" gives channelA 1
       // and channelB 0. Setting channelB here replaces its per-file default.
       const auto comma = v.find(',');
       if (comma == std::string::npos) badOption("--channels wants A,B, not '" + v + "'");
       auto& align = as<AlignCommand>(l);
       align.channelA = static_cast<int>(parseCount("--channels", v.substr(0, comma), 1, 64)) - 1;
       align.channelB = static_cast<int>(parseCount("--channels", v.substr(comma + 1), 1, 64)) - 1;
     }},
    {"--max-ms", "MS", "the largest offset looked for, either way (default 10, Lunivex's range)",
     false,
     [](CommandLine& l, const std::string& v) {
       const auto ms = parseNumber(v);
       // The negated range test also rejects NaN, since both comparisons with NaN are false.
       if (!ms || !(*ms >= 0.0 && *ms <= 1000.0)) {
         badOption("--max-ms wants milliseconds from 0 to 1000, not '" + v + "'");
       }
       as<AlignCommand>(l).maxMs = *ms;
     }},
    {"--json", "", "prints the result as JSON", false,
     [](CommandLine& l, const std::string&) { as<AlignCommand>(l).json = true; }},
    {"--apply", "OUT.wav",
     "runs the file through the plug-in given by --plugin with the values found, writes OUT.wav "
     "and measures its lag again",
     false,
     [](CommandLine& l, const std::string& v) {
       // Like --screenshot, an empty name from "--apply=" is refused before any file is touched.
       if (v.empty()) badOption("--apply wants a file name");
       as<AlignCommand>(l).apply = v;
     }},
    {"--plugin", "PLUGIN", "the Lunivex library that --apply runs", false,
     [](CommandLine& l, const std::string& v) {
       if (v.empty()) badOption("--plugin wants a path");
       as<AlignCommand>(l).plugin = v;
     }},
};

// Each row holds the name, the operand synopsis, the description, the option table, the factory
// and the operand handler. findCommand matches the name exactly, and commandTable exposes the rows
// in this order.
const CommandDefinition kCommands[] = {
    {"info", "PLUGIN",
     "Describes a plug-in: names, ids, counts, flags, parameters, programs, can-do answers and "
     "editor size.",
     kInfoOptions, make<InfoCommand>,
     [](Command& c, const std::vector<std::string>& o) { onePlugin<InfoCommand>(c, o, "info"); }},
    {"process", "PLUGIN IN OUT",
     "Runs an audio file through a plug-in at the file's sample rate. Mono files feed both "
     "inputs; the output keeps the input's format unless --format says otherwise. IN or OUT may "
     "be - for standard input or output (WAV). The output appears only once complete.",
     kProcessOptions, make<ProcessCommand>,
     [](Command& c, const std::vector<std::string>& o) {
       // The three operands are taken by position: the plug-in, then the input, then the output.
       // Any other count is a usage error.
       if (o.size() != 3) usageError("process wants PLUGIN IN OUT");
       auto& process = std::get<ProcessCommand>(c);
       process.plugin = o[0];
       process.input = o[1];
       process.output = o[2];
     }},
    {"editor", "PLUGIN",
     "Shows the plug-in's editor in a window and idles it every 20 ms until the window is "
     "closed.",
     kEditorOptions, make<EditorCommand>,
     [](Command& c, const std::vector<std::string>& o) {
       onePlugin<EditorCommand>(c, o, "editor");
     }},
    {"bench", "PLUGIN[@PARAM=VALUE,...]...",
     "Times plug-ins side by side in one process on the same signal, in interleaved rounds after "
     "a warm-up, with a plain copy as baseline: nanoseconds per frame (median, min, max) and the "
     "ratios to the copy and to the first plug-in. PLUGIN@0=0.25,1=0.7 sets parameters of that "
     "plug-in only.",
     kBenchOptions, make<BenchCommand>,
     [](Command& c, const std::vector<std::string>& o) {
       // Each operand is split into its path and its own parameters by parseBenchPlugin. The order
       // given is kept, so the first operand becomes the reference for ratioToFirst.
       if (o.empty()) usageError("bench wants at least one plug-in path");
       auto& bench = std::get<BenchCommand>(c);
       for (const std::string& path : o) bench.plugins.push_back(parseBenchPlugin(path));
     }},
    {"validate", "PLUGIN",
     "Runs named checks against a plug-in (loading, texts within their buffers, programs, "
     "parameters, processing at every rate and block size, threads, editor) and prints PASS, "
     "FAIL or SKIP with a reason for each.",
     kValidateOptions, make<ValidateCommand>,
     [](Command& c, const std::vector<std::string>& o) {
       onePlugin<ValidateCommand>(c, o, "validate");
     }},
    {"align", "FILE [SECOND_FILE]",
     "Finds the offset between two channels of one file (or the first channels of two files): "
     "the lag in samples, milliseconds and centimetres, the polarity and how sure the match is, "
     "with the parameter values that make Lunivex line them up at the file's rate; or the "
     "reason there is no exact answer (exit code 17).",
     kAlignOptions, make<AlignCommand>,
     [](Command& c, const std::vector<std::string>& o) {
       // One operand means two channels of one file, and two operands mean one channel of each.
       // Three or more operands are refused.
       if (o.empty() || o.size() > 2) usageError("align wants FILE or FILE SECOND_FILE");
       std::get<AlignCommand>(c).files = o;
     }},
};

// The --help row has no apply, so takeGlobalOption and the option loop never act on it. Help is
// caught earlier, either as the command name or by the scan that runs before "--". The row is
// there so the option is listed.
const OptionDefinition kGlobalOptions[] = {
    {"--trace", "",
     "prints every request to the plug-in and every call back from it, with its thread and "
     "answer, to standard error (the first process calls only, then their count)",
     false, [](CommandLine& l, const std::string&) { l.trace = true; }},
    {"--help", "", "shows the command's options (-h likewise)", false, nullptr},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const CommandDefinition> commandTable() {
  return kCommands;
}

// A linear search over a few rows. It returns nullptr for an unknown name, which knownCommand
// turns into a usage error.
const CommandDefinition* findCommand(std::string_view name) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [name](const CommandDefinition& c) { return c.name == name; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

std::span<const OptionDefinition> globalOptions() {
  return kGlobalOptions;
}

// Matches the bare name only, with any "=value" already split off, and does no prefix
// abbreviation. parseCommandLine looks in the command's table first, so a command row would shadow
// a global one of the same name.
const OptionDefinition* findOption(std::span<const OptionDefinition> options,
                                   std::string_view name) {
  const auto it = std::find_if(options.begin(), options.end(),
                               [name](const OptionDefinition& o) { return o.name == name; });
  return it == options.end() ? nullptr : &*it;
}

}  // namespace plughost
