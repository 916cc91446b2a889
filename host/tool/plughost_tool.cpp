// The tool's commands: info and process here, bench in bench.cpp, editor in editor_session.cpp,
// align in align_command.cpp.
#include "host/tool/plughost_tool.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "host/audio/audio_file_error.h"
#include "host/audio/audio_files.h"
#include "host/core/call_trace.h"
#include "host/core/host_error.h"
#include "host/core/plugin.h"
#include "host/tool/align_command.h"
#include "host/tool/bench.h"
#include "host/tool/command_line.h"
#include "host/tool/editor_session.h"
#include "host/tool/option_table.h"
#include "host/tool/parameter_names.h"
#include "host/tool/pending_file.h"
#include "host/tool/plugin_info.h"
#include "host/tool/progress_bar.h"
#include "host/tool/scratch_file.h"
#include "host/tool/usage_text.h"
#include "host/tool/validate_command.h"

namespace plughost {

namespace {

constexpr const char* kToolVersion = QLN_VERSION;  // the project's, from the build

// --trace for the length of one command, also when it fails.
class TraceScope {
 public:
  // The destructor stops the trace also when the command throws. The scope lives inside
  // runPlughost's try block, so it is unwound and the trace ended before the catch handler writes
  // the error line.
  TraceScope(bool on, std::ostream& err) : on_(on) {
    if (on_) CallTrace::start(err);
  }
  ~TraceScope() {
    if (on_) CallTrace::stop();
  }
  // Not copyable, so a copy can never stop the trace a second time.
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  bool on_;
};

// Takes the command by value because checkAgainstPlugin writes resolved indices into its
// parameters. Names and ranges are checked before open(). The rate, block size, program and
// parameters are all applied before gathering, so the report shows the plug-in in that state.
int runInfo(InfoCommand command, std::ostream& out) {
  Host host;
  Plugin plugin(command.plugin, host);
  checkAgainstPlugin(plugin, command.program, command.parameters);
  plugin.open();
  plugin.setSampleRate(command.sampleRate);
  plugin.setBlockSize(command.blockSize);
  if (command.program) plugin.setProgram(*command.program);
  for (const ParameterSetting& p : command.parameters) plugin.setParameter(p.index, p.value);
  const PluginInfo info = gatherPluginInfo(plugin, command.sampleRate, command.blockSize);
  if (command.json) {
    printPluginInfoJson(info, out);
  } else {
    printPluginInfoText(info, out);
  }
  return toInt(ExitCode::ok);
}

// Messages from the writer name the temporary file; the user knows the output by its name.
std::string namingTarget(std::string message, const PendingFile& pending) {
  const std::string temporary = pending.temporary().string();
  const std::string target = pending.target().string();
  // Every occurrence is replaced, with the search starting again from the front each time: "cannot
  // open out.wav.partial-5-0" becomes "cannot open out.wav".
  for (auto at = message.find(temporary); at != std::string::npos; at = message.find(temporary)) {
    message.replace(at, temporary.size(), target);
  }
  return message;
}

// An unsupported file gives inputUnsupported; every other kind of reading failure gives
// inputUnreadable.
HostError inputError(const AudioFileError& e) {
  return HostError(e.kind() == AudioFileError::Kind::unsupported ? ExitCode::inputUnsupported
                                                                 : ExitCode::inputUnreadable,
                   e.what());
}

// One run checks and opens the plug-in, opens the reader and derives the output format. It then
// writes into a PendingFile while polling for an interrupt, renames it into place and, for "-",
// copies it to `out`. Any throw before the commit leaves the temporary file to PendingFile's
// destructor.
int runProcess(ProcessCommand command, std::ostream& out, std::ostream& err,
               const ToolEnvironment& environment) {
  Host host;
  Plugin plugin(command.plugin, host);
  checkAgainstPlugin(plugin, command.settings.program, command.settings.parameters);
  plugin.open();
  OfflineProcessor processor(plugin, command.settings);

  // "-": standard input, kept in a file first (readers need to seek), and standard output,
  // made as a file and copied out once complete.
  std::optional<ScratchFile> inputCopy;
  if (command.input == "-") {
    inputCopy.emplace(".wav");
    if (!environment.input || !inputCopy->fillFrom(*environment.input)) {
      throw HostError(ExitCode::inputUnreadable, "cannot read standard input");
    }
  }
  std::optional<ScratchFile> outputCopy;
  const std::string outputPath =
      command.output == "-" ? outputCopy.emplace(".wav").path().string() : command.output;

  std::unique_ptr<AudioReader> reader;
  try {
    reader = openAudioReader(inputCopy ? inputCopy->path().string() : command.input);
  } catch (const AudioFileError& e) {
    // A scratch file's path would mean nothing to the user, so standard input gets its own
    // message. The error's kind is kept, so the exit code still tells unsupported from unreadable.
    if (inputCopy) throw inputError(AudioFileError(e.kind(), "standard input: not audio"));
    throw inputError(e);
  }
  AudioFormat outFormat = reader->format();
  // Checked before any output file is created, so a rejected input leaves nothing behind.
  if (outFormat.channels > 2) {
    throw HostError(ExitCode::inputUnsupported,
                    command.input + " has " + std::to_string(outFormat.channels) +
                        " channels; only mono and stereo files are processed");
  }
  // The output keeps every other field of the input's format, and its encoding unless --format is
  // given; only the channel count comes from the processor.
  outFormat.channels = processor.outputChannels();
  if (command.format) outFormat.encoding = *command.format;
  // An input encoding of `other` with a nativeFormat of 0 is written as float32 instead.
  if (outFormat.encoding == SampleEncoding::other && outFormat.nativeFormat == 0) {
    outFormat.encoding = SampleEncoding::float32;
  }

  std::error_code ec;
  // The error_code form makes a missing or unreadable path read as not a folder instead of
  // throwing.
  if (std::filesystem::is_directory(outputPath, ec)) {
    throw HostError(ExitCode::outputUnwritable, "the output " + command.output + " is a folder");
  }
  PendingFile pending(outputPath);
  std::unique_ptr<AudioWriter> writer;
  try {
    writer = createAudioWriter(pending.temporary().string(), outFormat);
  } catch (const AudioFileError& e) {
    // A writer refusing the format is a matter of the options (such as --format), not of the
    // output location.
    if (e.kind() == AudioFileError::Kind::unsupported) {
      throw HostError(ExitCode::badOption, e.what());
    }
    throw HostError(ExitCode::outputUnwritable, namingTarget(e.what(), pending));
  }

  std::unique_ptr<ProgressBar> bar;
  if (environment.stderrIsTerminal && !command.quiet) {
    bar = std::make_unique<ProgressBar>(err, reader->frameCount());
  }
  bool completed = false;
  try {
    const std::int64_t total = reader->frameCount();
    // The callback runs once per block; returning false stops run(), which then answers false.
    // Progress is clamped to the known total, so 1024 frames done of 1000 shows as 1000. With a
    // total of 0 the raw count is shown.
    completed = processor.run(*reader, *writer, [&](std::int64_t done) {
      if (bar) bar->update(total > 0 ? std::min(done, total) : done);
      return !(environment.interrupted && environment.interrupted());
    });
    if (completed) writer->finish();
  } catch (const AudioFileError& e) {
    // Ends the bar's line so the error message starts on a line of its own.
    if (bar) err << "\n";
    if (e.kind() == AudioFileError::Kind::readFailed) throw inputError(e);
    throw HostError(ExitCode::outputUnwritable, namingTarget(e.what(), pending));
  }
  // The writer is destroyed before the temporary file is renamed or, on the interrupt below,
  // removed.
  writer.reset();
  if (!completed) {
    if (bar) err << "\n";
    throw HostError(ExitCode::interrupted, "interrupted; no output written");
  }
  if (bar) bar->finish();
  try {
    pending.commit();
  } catch (const std::filesystem::filesystem_error& e) {
    throw HostError(ExitCode::outputUnwritable,
                    "cannot write " + command.output + ": " + e.code().message());
  }
  // Standard output is copied only after the commit succeeded, from the scratch file the commit
  // renamed into.
  if (outputCopy && !outputCopy->copyTo(out)) {
    throw HostError(ExitCode::outputUnwritable, "cannot write to standard output");
  }
  return toInt(ExitCode::ok);
}

}  // namespace

// Help, man and version are answered before the trace scope exists, so they are never traced.
// Process is the remaining alternative. If the variant held anything else, std::get would throw
// std::bad_variant_access, caught below as an internal error.
int runPlughost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const ToolEnvironment& environment) {
  try {
    const CommandLine line = parseCommandLine(args);
    const Command& command = line.command;
    if (const auto* help = std::get_if<HelpCommand>(&command)) {
      const CommandDefinition* definition = findCommand(help->command);
      out << (definition ? commandHelpText(*definition) : usageText());
      return toInt(ExitCode::ok);
    }
    if (std::holds_alternative<ManCommand>(command)) {
      out << manPageText(kToolVersion);
      return toInt(ExitCode::ok);
    }
    if (std::holds_alternative<VersionCommand>(command)) {
      out << "plughost " << kToolVersion << " (audio files: " << audioBackendName() << ")\n";
      return toInt(ExitCode::ok);
    }
    const TraceScope trace(line.trace, err);
    if (const auto* info = std::get_if<InfoCommand>(&command)) return runInfo(*info, out);
    if (const auto* bench = std::get_if<BenchCommand>(&command)) {
      const BenchReport report = runBench(*bench);
      if (bench->json) {
        printBenchJson(report, out);
      } else {
        printBenchText(report, out);
      }
      return toInt(ExitCode::ok);
    }
    if (const auto* validate = std::get_if<ValidateCommand>(&command)) {
      return runValidate(*validate, out);
    }
    if (const auto* align = std::get_if<AlignCommand>(&command)) return runAlign(*align, out);
    if (const auto* editor = std::get_if<EditorCommand>(&command)) {
      return runEditor(*editor, out, environment);
    }
    return runProcess(std::get<ProcessCommand>(command), out, err, environment);
  } catch (const HostError& e) {
    err << "plughost: error: " << e.what() << "\n";
    return toInt(e.code());
  } catch (const std::exception& e) {
    err << "plughost: error: " << e.what() << "\n";
    return toInt(ExitCode::internalError);
  }
}

}  // namespace plughost
