// Command-line parsing: what each accepted form means, and the exit code of each malformed one.
#include "host/tool/command_line.h"

#include <gtest/gtest.h>

#include "host/core/host_error.h"

namespace hosttest {
namespace {

using namespace plughost;

// Drops the trace flag and keeps only the command, for tests that check the command alone.
Command parse(const std::vector<std::string>& args) {
  return parseCommandLine(args).command;
}

// Both "--param x" and "--param=x" forms are accepted, and the parameters keep the order given
// (index 1 first, then 0).
TEST(CommandLine, ProcessWithEveryOption) {
  const Command c = parse({"process", "p.so", "in.wav", "out.wav", "--param", "1=0.7",
                           "--param=0=0.25", "--program", "3", "--block=64", "--precision",
                           "double", "--format", "pcm24", "--quiet"});
  const auto& p = std::get<ProcessCommand>(c);
  EXPECT_EQ(p.plugin, "p.so");
  EXPECT_EQ(p.input, "in.wav");
  EXPECT_EQ(p.output, "out.wav");
  ASSERT_EQ(p.settings.parameters.size(), 2u);
  EXPECT_EQ(p.settings.parameters[0].index, 1);
  // Values are kept as float, so they are compared with float literals. The double 0.7 would not
  // match.
  EXPECT_EQ(p.settings.parameters[0].value, 0.7f);
  EXPECT_EQ(p.settings.parameters[1].index, 0);
  EXPECT_EQ(p.settings.parameters[1].value, 0.25f);
  EXPECT_EQ(p.settings.program, 3);
  EXPECT_EQ(p.settings.blockSize, 64);
  EXPECT_EQ(p.settings.precision, Precision::double_);
  EXPECT_EQ(p.format, SampleEncoding::pcm24);
  EXPECT_TRUE(p.quiet);
}

TEST(CommandLine, Defaults) {
  const auto p = std::get<ProcessCommand>(parse({"process", "p", "i", "o"}));
  EXPECT_EQ(p.settings.blockSize, 1024);
  EXPECT_EQ(p.settings.precision, Precision::single);
  EXPECT_FALSE(p.format.has_value());
  EXPECT_FALSE(p.settings.program.has_value());
  const auto i = std::get<InfoCommand>(parse({"info", "--json", "p"}));
  EXPECT_EQ(i.plugin, "p");
  EXPECT_TRUE(i.json);
  // Info defaults to 44100 Hz, while bench defaults to 48000 (see the bench defaults below).
  EXPECT_EQ(i.sampleRate, 44100.0f);
  EXPECT_TRUE(std::holds_alternative<HelpCommand>(parse({"--help"})));
  EXPECT_TRUE(std::holds_alternative<VersionCommand>(parse({"--version"})));
}

TEST(CommandLine, NamesTailsHelpAndTheEndOfOptions) {
  const auto p = std::get<ProcessCommand>(parse(
      {"process", "p.so", "--param", "Left=0.5", "--tail", "auto", "--", "-in.wav", "--out"}));
  EXPECT_EQ(p.input, "-in.wav");
  EXPECT_EQ(p.output, "--out");
  ASSERT_EQ(p.settings.parameters.size(), 1u);
  EXPECT_EQ(p.settings.parameters[0].name, "Left");
  EXPECT_TRUE(p.settings.autoTail);
  // "-" stays a literal name for input and output. A numeric --tail sets tailFrames and leaves
  // autoTail off. "a=b=1" splits at the last '=', giving the name "a=b" and the value 1.
  const auto t = std::get<ProcessCommand>(
      parse({"process", "p.so", "-", "-", "--tail=300", "--param", "a=b=1"}));
  EXPECT_EQ(t.input, "-");
  EXPECT_EQ(t.output, "-");
  EXPECT_EQ(t.settings.tailFrames, 300);
  EXPECT_FALSE(t.settings.autoTail);
  EXPECT_EQ(t.settings.parameters[0].name, "a=b");  // the value follows the last '='
  // Help wins wherever it appears. Even "--rounds x", which would be rejected alone, is never
  // checked once --help is seen. "help editor" gives that command's help.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"info", "--help"},
                                               {"process", "p", "-h"},
                                               {"bench", "a.so", "--help", "--rounds", "x"},
                                               {"--trace", "validate", "--help"},
                                               {"help", "editor"}}) {
    const Command command = parse(args);
    const auto* help = std::get_if<HelpCommand>(&command);
    ASSERT_TRUE(help) << args[0];
    EXPECT_NE(help->command, "") << "the command's own help";
  }
  // A bare "help" gives the general help, marked by an empty command.
  EXPECT_EQ(std::get<HelpCommand>(parse({"help"})).command, "");
  const auto literal = std::get<InfoCommand>(parse({"info", "--", "--help"}));
  EXPECT_EQ(literal.plugin, "--help");
  EXPECT_TRUE(std::holds_alternative<ManCommand>(parse({"--man"})));
  const auto options = std::get<InfoCommand>(parse({"info", "--", "--json"}));
  EXPECT_EQ(options.plugin, "--json");
  EXPECT_FALSE(options.json) << "after --, an option's name is a plain argument";
}

// --trace is accepted before or after the command, and more than once. After "--" it is a plain
// argument (next lines).
TEST(CommandLine, TraceBeforeOrAfterTheCommand) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--trace", "info", "p"},
                                               {"info", "--trace", "p"},
                                               {"process", "p", "i", "o", "--trace"},
                                               {"--trace", "--trace", "editor", "p"}}) {
    EXPECT_TRUE(parseCommandLine(args).trace) << args[0] << " " << args[1];
  }
  EXPECT_FALSE(parseCommandLine({"info", "p"}).trace);
  EXPECT_FALSE(parseCommandLine({"info", "--", "--trace"}).trace);
}

TEST(CommandLine, EditorWithEveryOption) {
  const auto e = std::get<EditorCommand>(
      parse({"editor", "p.dll", "--param", "0=0.25", "--screenshot", "shot.png",
             "--close-after=1500", "--rate", "48000", "--program", "1"}));
  EXPECT_EQ(e.plugin, "p.dll");
  ASSERT_EQ(e.parameters.size(), 1u);
  EXPECT_EQ(e.parameters[0].value, 0.25f);
  EXPECT_EQ(e.screenshot, "shot.png");
  EXPECT_EQ(e.closeAfterMs, 1500);
  EXPECT_EQ(e.sampleRate, 48000.0f);
  EXPECT_EQ(e.program, 1);
  const auto plain = std::get<EditorCommand>(parse({"editor", "p.so"}));
  EXPECT_FALSE(plain.screenshot.has_value());
  EXPECT_FALSE(plain.closeAfterMs.has_value());
}

// "a.so@0=0.25,Right=0.7" gives two per-plug-in settings, by index and by name. "c.so@" has an
// empty list after '@' and keeps the '@' in its path.
TEST(CommandLine, BenchPluginsWithTheirOwnParameters) {
  const auto b = std::get<BenchCommand>(
      parse({"bench", "a.so@0=0.25,Right=0.7", "dir@home/b.so", "c.so@", "--blocks", "1,4096",
             "--param", "1=0.5", "--precision", "double", "--rounds=5"}));
  ASSERT_EQ(b.plugins.size(), 3u);
  EXPECT_EQ(b.plugins[0].path, "a.so");
  ASSERT_EQ(b.plugins[0].parameters.size(), 2u);
  EXPECT_EQ(b.plugins[0].parameters[1].name, "Right");
  EXPECT_EQ(b.plugins[0].parameters[1].value, 0.7f);
  // An '@' that starts no settings list is part of the file name.
  EXPECT_EQ(b.plugins[1].path, "dir@home/b.so");
  EXPECT_TRUE(b.plugins[1].parameters.empty());
  EXPECT_EQ(b.plugins[2].path, "c.so@");
  EXPECT_EQ(b.blocks, (std::vector<VstInt32>{1, 4096}));
  ASSERT_EQ(b.parameters.size(), 1u);
  EXPECT_EQ(b.precision, Precision::double_);
  EXPECT_EQ(b.rounds, 5);
  // Bench defaults are the block list 32, 512, 4096, a rate of 48000, 21 rounds and text output.
  const auto d = std::get<BenchCommand>(parse({"bench", "p.so"}));
  EXPECT_EQ(d.blocks, (std::vector<VstInt32>{32, 512, 4096}));
  EXPECT_EQ(d.sampleRate, 48000.0f);
  EXPECT_EQ(d.rounds, 21);
  EXPECT_FALSE(d.json);
}

TEST(CommandLine, ValidateWithEveryOption) {
  const auto v = std::get<ValidateCommand>(
      parse({"validate", "p.so", "--strictness", "9", "--rates", "44100,96000", "--blocks", "1,64",
             "--seed", "42", "--repeat", "3", "--json"}));
  EXPECT_EQ(v.plugin, "p.so");
  EXPECT_EQ(v.strictness, 9);
  EXPECT_EQ(v.rates, (std::vector<float>{44100.0f, 96000.0f}));
  EXPECT_EQ(v.blocks, (std::vector<VstInt32>{1, 64}));
  EXPECT_EQ(v.seed, 42u);
  EXPECT_EQ(v.repeat, 3);
  EXPECT_TRUE(v.json);
  // Without --rates the list stays empty rather than filled in by the parser.
  const auto d = std::get<ValidateCommand>(parse({"validate", "p.so"}));
  EXPECT_EQ(d.strictness, 5);
  EXPECT_TRUE(d.rates.empty());
}

struct RejectCase {
  const char* name;
  std::vector<std::string> args;
  ExitCode code;
};

class CommandLineRejects : public ::testing::TestWithParam<RejectCase> {};

// Every malformed command line must throw HostError with the expected code and a message on a
// single line. Returning normally fails the test.
TEST_P(CommandLineRejects, WithItsExitCode) {
  try {
    parseCommandLine(GetParam().args);
    FAIL() << "accepted";
  } catch (const HostError& e) {
    EXPECT_EQ(e.code(), GetParam().code) << e.what();
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line";
  }
}

// Appends the options under test to a complete, valid process command, so each case has exactly
// one thing wrong.
const std::vector<std::string> kProcess = {"process", "p", "i", "o"};
std::vector<std::string> process(std::vector<std::string> extra) {
  std::vector<std::string> args = kProcess;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Structural mistakes give usage: an unknown command or option, a missing argument, a value on a
// flag, or --trace with a value or no command. Values that are present but malformed or out of
// range give badOption, such as block counts, parameter values outside 0 to 1, nan, inf, an empty
// value, a negative index, a negative tail or program, or unknown precision or format names.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRejects,
    ::testing::Values(
        RejectCase{"nothing", {}, ExitCode::usage},
        RejectCase{"unknown_command", {"render", "p"}, ExitCode::usage},
        RejectCase{"unknown_command_with_help", {"frobnicate", "--help"}, ExitCode::usage},
        RejectCase{"help_for_unknown_command", {"help", "frobnicate"}, ExitCode::usage},
        RejectCase{"trace_without_command", {"--trace"}, ExitCode::usage},
        RejectCase{"trace_with_value", {"--trace=1", "info", "p"}, ExitCode::usage},
        RejectCase{"trace_with_value_after", {"info", "p", "--trace=yes"}, ExitCode::usage},
        RejectCase{"info_without_plugin", {"info"}, ExitCode::usage},
        RejectCase{"info_two_plugins", {"info", "a", "b"}, ExitCode::usage},
        RejectCase{"process_missing_output", {"process", "p", "i"}, ExitCode::usage},
        RejectCase{"unknown_option", process({"--speed", "2"}), ExitCode::usage},
        RejectCase{"option_without_value", process({"--block"}), ExitCode::usage},
        RejectCase{"flag_with_value", process({"--quiet=yes"}), ExitCode::usage},
        RejectCase{"block_zero", process({"--block", "0"}), ExitCode::badOption},
        RejectCase{"block_negative", process({"--block", "-5"}), ExitCode::badOption},
        RejectCase{"block_not_a_number", process({"--block", "many"}), ExitCode::badOption},
        RejectCase{"block_trailing_text", process({"--block", "64k"}), ExitCode::badOption},
        RejectCase{"block_too_large", process({"--block", "99999999"}), ExitCode::badOption},
        RejectCase{"param_without_equals", process({"--param", "0"}), ExitCode::badOption},
        RejectCase{"param_value_not_a_number", process({"--param", "0=half"}), ExitCode::badOption},
        RejectCase{"param_value_empty", process({"--param", "0="}), ExitCode::badOption},
        RejectCase{"param_value_nan", process({"--param", "0=nan"}), ExitCode::badOption},
        RejectCase{"param_value_infinite", process({"--param", "0=inf"}), ExitCode::badOption},
        RejectCase{"param_value_above_one", process({"--param", "0=1.5"}), ExitCode::badOption},
        RejectCase{"param_value_negative", process({"--param", "0=-0.1"}), ExitCode::badOption},
        RejectCase{"param_index_negative", process({"--param", "-1=0.5"}), ExitCode::badOption},
        RejectCase{"param_without_name", process({"--param", "=0.5"}), ExitCode::badOption},
        RejectCase{"param_index_signs", process({"--param", "+-1=0.5"}), ExitCode::badOption},
        RejectCase{"tail_not_a_count", process({"--tail", "long"}), ExitCode::badOption},
        RejectCase{"tail_negative", process({"--tail", "-5"}), ExitCode::badOption},
        RejectCase{"program_negative", process({"--program", "-2"}), ExitCode::badOption},
        RejectCase{"precision_unknown", process({"--precision", "half"}), ExitCode::badOption},
        RejectCase{"format_unknown", process({"--format", "mp3"}), ExitCode::badOption},
        RejectCase{"rate_zero", {"info", "p", "--rate", "0"}, ExitCode::badOption},
        RejectCase{
            "bench_block_list_gap", {"bench", "p", "--blocks", "32,,512"}, ExitCode::badOption},
        RejectCase{
            "bench_rounds_too_many", {"bench", "p", "--rounds", "5000"}, ExitCode::badOption},
        RejectCase{"bench_parameter_out_of_range", {"bench", "p@0=1.5"}, ExitCode::badOption},
        RejectCase{"validate_strictness_zero",
                   {"validate", "p", "--strictness", "0"},
                   ExitCode::badOption},
        RejectCase{"validate_strictness_eleven",
                   {"validate", "p", "--strictness", "11"},
                   ExitCode::badOption},
        RejectCase{
            "validate_rate_list", {"validate", "p", "--rates", "44100,fast"}, ExitCode::badOption},
        RejectCase{"validate_two_plugins", {"validate", "a", "b"}, ExitCode::usage},
        RejectCase{"editor_without_plugin", {"editor"}, ExitCode::usage},
        RejectCase{"editor_unknown_option", {"editor", "p", "--json"}, ExitCode::usage},
        RejectCase{"editor_close_after_negative",
                   {"editor", "p", "--close-after", "-1"},
                   ExitCode::badOption},
        RejectCase{
            "editor_screenshot_empty", {"editor", "p", "--screenshot="}, ExitCode::badOption}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hosttest
