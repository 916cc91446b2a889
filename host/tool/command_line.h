// The tool's command line, parsed into one command by the commands' option tables
// (option_table.h). Syntax and value errors are found here, before any plug-in is loaded; checks
// that need the plug-in (parameter index within its count, program within its bank) are made
// once it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/audio/audio_format.h"
#include "host/tool/offline_processor.h"

namespace plughost {

struct HelpCommand {
  std::string command;  // the command whose options to show; empty: the whole usage text
};
struct VersionCommand {};
struct ManCommand {};  // the usage text as a manual page (roff)

struct InfoCommand {
  std::string plugin;
  bool json = false;
  float sampleRate = 44100.0f;  // Hz, set on the plug-in before asking it anything
  VstInt32 blockSize = 1024;
  std::optional<VstInt32> program;
  std::vector<ParameterSetting> parameters;
};

struct ProcessCommand {
  std::string plugin;
  std::string input;
  std::string output;
  ProcessSettings settings;
  std::optional<SampleEncoding> format;  // nullopt: the input's
  bool quiet = false;                    // no progress bar even on a terminal
};

// Shows the plug-in's editor in a window of the tool's own, idled as hosts do.
struct EditorCommand {
  std::string plugin;
  float sampleRate = 44100.0f;
  VstInt32 blockSize = 1024;
  std::optional<VstInt32> program;
  std::vector<ParameterSetting> parameters;
  std::optional<std::string> screenshot;     // PNG of the client area, once painted; then close
  std::optional<std::int32_t> closeAfterMs;  // closes by itself after this long
};

// Times plug-ins side by side in one process.
struct BenchPlugin {
  std::string path;
  std::vector<ParameterSetting> parameters;  // from PATH@I=V,I=V; after the common ones
};
struct BenchCommand {
  std::vector<BenchPlugin> plugins;  // in the order given; the first is the reference
  float sampleRate = 48000.0f;
  std::vector<VstInt32> blocks = {32, 512, 4096};  // frames per process call
  std::vector<ParameterSetting> parameters;        // for every plug-in
  Precision precision = Precision::single;
  int rounds = 21;
  bool json = false;
};

// Runs the validator's checks against a plug-in.
struct ValidateCommand {
  std::string plugin;
  int strictness = 5;
  std::vector<float> rates;      // empty: by strictness
  std::vector<VstInt32> blocks;  // empty: by strictness
  std::uint32_t seed = 1;
  int repeat = 1;
  bool json = false;
};

// Finds the offset between two channels and what lines them up.
struct AlignCommand {
  std::vector<std::string> files;  // one file (two of its channels) or two (one of each)
  int channelA = 0;                // 0-based; the lag is B's against A's
  std::optional<int> channelB;     // default: 1 of one file, 0 of the second file
  double maxMs = 10.0;             // the range searched either way
  bool json = false;
  std::optional<std::string> apply;   // output of the file run through the plug-in
  std::optional<std::string> plugin;  // the Lunivex library --apply runs
};

using Command = std::variant<HelpCommand, VersionCommand, ManCommand, InfoCommand, ProcessCommand,
                             EditorCommand, BenchCommand, ValidateCommand, AlignCommand>;

// A command and the options that hold for every command.
struct CommandLine {
  Command command;
  bool trace = false;  // every call between host and plug-in to standard error
};

// `args` without the program name. Throws HostError (usage, badOption).
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace plughost
