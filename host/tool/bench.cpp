// Timing plug-ins against each other: every plug-in and the baseline copy are called through a
// function pointer of the same type in the same loop, on buffers of the same signal, so the
// only difference between two timings is the code called.
#include "host/tool/bench.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <memory>

#include "host/core/host_error.h"
#include "host/core/plugin.h"
#include "host/tool/json_writer.h"
#include "host/tool/parameter_names.h"

namespace plughost {

namespace {

// Frames per timing: long enough that the clock's resolution and one interruption weigh
// little, short enough that 21 rounds of three block sizes take well under a second.
constexpr std::int64_t kFramesPerRound = 1 << 18;

// The type of processReplacing and processDoubleReplacing, so the copy and the plug-ins are called
// the same way.
template <class Sample>
using ProcessFn = void(VSTCALLBACK*)(AEffect*, Sample**, Sample**, VstInt32);

// The baseline: what any plug-in has to do at least, move two channels' frames.
template <class Sample>
void VSTCALLBACK copyFrames(AEffect*, Sample** inputs, Sample** outputs, VstInt32 frames) {
  // Moves exactly two channels; the buffers always have at least two, because measure starts its
  // channel count at 2.
  std::memcpy(outputs[0], inputs[0], static_cast<std::size_t>(frames) * sizeof(Sample));
  std::memcpy(outputs[1], inputs[1], static_cast<std::size_t>(frames) * sizeof(Sample));
}

template <class Sample>
struct Timed {
  AEffect* effect;  // null for the copy
  ProcessFn<Sample> process;
};

// Declared only; the float and double specialisations are the only definitions, so any other
// sample type fails to link.
template <class Sample>
ProcessFn<Sample> processEntry(const AEffect& e);
template <>
ProcessFn<float> processEntry<float>(const AEffect& e) {
  // Null when the plug-in does not set the flag; runBench rejects such plug-ins before measuring.
  return (e.flags & effFlagsCanReplacing) ? e.processReplacing : nullptr;
}
template <>
ProcessFn<double> processEntry<double>(const AEffect& e) {
  return (e.flags & effFlagsCanDoubleReplacing) ? e.processDoubleReplacing : nullptr;
}

// Channel buffers of one block size; the inputs hold the same noise for everyone.
template <class Sample>
class Buffers {
 public:
  // A fixed seed, so every Buffers holds the same noise and every callee gets the same input. The
  // sequence runs on from one channel into the next.
  Buffers(int channels, VstInt32 block)
      : inputs_(channels, std::vector<Sample>(block)),
        outputs_(channels, std::vector<Sample>(block)) {
    std::uint32_t state = 12345;
    for (auto& channel : inputs_) {
      for (Sample& s : channel) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give [0, 1); subtracting 0.5 gives [-0.5, 0.5).
        s = static_cast<Sample>(static_cast<double>(state >> 8) / (1 << 24) - 0.5);
      }
      // The pointer arrays point into vectors that are never resized afterwards.
      in_.push_back(channel.data());
    }
    for (auto& channel : outputs_) out_.push_back(channel.data());
  }
  Sample** in() { return in_.data(); }
  Sample** out() { return out_.data(); }

 private:
  std::vector<std::vector<Sample>> inputs_, outputs_;
  std::vector<Sample*> in_, out_;
};

// calls = frames per round / block, at least 1: for example, 4096 calls for a block of 64. The
// time is divided by the frames actually processed, calls * block.
template <class Sample>
double nanosecondsPerFrame(const Timed<Sample>& timed, Buffers<Sample>& buffers, VstInt32 block) {
  const std::int64_t calls = std::max<std::int64_t>(1, kFramesPerRound / block);
  const auto start = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < calls; ++i) {
    timed.process(timed.effect, buffers.in(), buffers.out(), block);
  }
  const auto stop = std::chrono::steady_clock::now();
  const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
  return ns / static_cast<double>(calls * block);
}

// The effect name is used, or else the file's stem; a name already taken gets " #2", " #3" and so
// on. For example, two "Gain" plug-ins become "Gain" and "Gain #2".
std::string labelFor(Plugin& plugin, const std::vector<std::string>& taken) {
  std::string label = plugin.effectName();
  if (label.empty()) label = std::filesystem::path(plugin.path()).stem().string();
  std::string unique = label;
  for (int n = 2; std::find(taken.begin(), taken.end(), unique) != taken.end(); ++n) {
    unique = label + " #" + std::to_string(n);
  }
  return unique;
}

template <class Sample>
void measure(const BenchCommand& command, std::vector<std::unique_ptr<Plugin>>& plugins,
             BenchReport& report) {
  // Index 0 is the copy and index k is plugins[k - 1], matching report.labels[k - 1].
  std::vector<Timed<Sample>> timed{{nullptr, &copyFrames<Sample>}};
  int channels = 2;
  for (auto& plugin : plugins) {
    AEffect& e = plugin->effect();
    timed.push_back({&e, processEntry<Sample>(e)});
    // The buffers are made wide enough for the most inputs or outputs of any plug-in, and never
    // fewer than 2.
    channels = std::max({channels, static_cast<int>(e.numInputs), static_cast<int>(e.numOutputs)});
  }
  const std::size_t count = timed.size();
  for (const VstInt32 block : command.blocks) {
    Buffers<Sample> buffers(channels, block);
    std::vector<std::vector<double>> samples(count);
    // Warm-up timings are discarded.
    for (const auto& t : timed) nanosecondsPerFrame(t, buffers, block);  // warm-up
    for (int round = 0; round < command.rounds; ++round) {
      // A different one goes first each round, so none always follows the same neighbour.
      for (std::size_t k = 0; k < count; ++k) {
        // Round r starts at r mod count: with 3 entries, round 1 runs 1, 2, 0.
        const std::size_t which = (k + static_cast<std::size_t>(round)) % count;
        samples[which].push_back(nanosecondsPerFrame(timed[which], buffers, block));
      }
    }
    std::vector<BenchStats> stats;
    stats.reserve(samples.size());
    for (auto& s : samples) stats.push_back(summarize(std::move(s)));
    for (std::size_t k = 0; k < count; ++k) {
      BenchRow row;
      row.block = block;
      row.label = k == 0 ? "copy" : report.labels[k - 1];
      row.stats = stats[k];
      // A ratio is 0 when the median it divides by is 0.
      row.ratioToCopy = stats[0].median > 0 ? stats[k].median / stats[0].median : 0.0;
      row.ratioToFirst = stats[1].median > 0 ? stats[k].median / stats[1].median : 0.0;
      report.rows.push_back(row);
    }
  }
}

}  // namespace

// Sorts its own copy. With an even count, the median is the mean of the middle two: {1, 2, 3, 4}
// gives 2.5. No samples gives default stats.
BenchStats summarize(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  BenchStats stats;
  if (n == 0) return stats;
  stats.min = samples.front();
  stats.max = samples.back();
  stats.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
  return stats;
}

BenchReport runBench(const BenchCommand& command) {
  Host host;
  host.setSampleRate(command.sampleRate);
  // The host and the plug-ins are set to the largest block, so every block size tested fits.
  const VstInt32 largest = *std::max_element(command.blocks.begin(), command.blocks.end());
  host.setBlockSize(largest);

  BenchReport report;
  report.sampleRate = command.sampleRate;
  report.precision = command.precision;
  report.rounds = command.rounds;
  report.framesPerRound = kFramesPerRound;

  std::vector<std::unique_ptr<Plugin>> plugins;
  for (const BenchPlugin& given : command.plugins) {
    auto plugin = std::make_unique<Plugin>(given.path, host);
    // The shared parameters come first and the plug-in's own after; they are set in this order, so
    // a per-plug-in value for the same parameter is set last.
    std::vector<ParameterSetting> parameters = command.parameters;
    parameters.insert(parameters.end(), given.parameters.begin(), given.parameters.end());
    resolveParameters(*plugin, parameters);
    const AEffect& e = plugin->effect();
    const bool single = command.precision == Precision::single;
    // Checked before opening, so a plug-in that cannot process in the requested precision fails
    // without being started.
    if (!(single ? processEntry<float>(e) != nullptr : processEntry<double>(e) != nullptr)) {
      throw HostError(ExitCode::cannotProcess, given.path + " cannot process in " +
                                                   (single ? "single" : "double") + " precision");
    }
    // Order of setup: open, rate, block size, precision, parameters, then mains on and start
    // process, all before any timing.
    plugin->open();
    plugin->setSampleRate(command.sampleRate);
    plugin->setBlockSize(largest);
    plugin->setProcessPrecision(command.precision);
    for (const ParameterSetting& p : parameters) plugin->setParameter(p.index, p.value);
    plugin->setMainsOn(true);
    plugin->startProcess();
    // Labels are made unique against those already taken, in command order.
    report.labels.push_back(labelFor(*plugin, report.labels));
    report.paths.push_back(given.path);
    // The plug-ins stay alive in this vector, which the AEffect pointers held by the Timed entries
    // rely on.
    plugins.push_back(std::move(plugin));
  }

  if (command.precision == Precision::single) {
    measure<float>(command, plugins, report);
  } else {
    measure<double>(command, plugins, report);
  }
  return report;
}

void printBenchText(const BenchReport& report, std::ostream& out) {
  out << "plughost bench: " << report.sampleRate << " Hz, "
      << (report.precision == Precision::single ? "single" : "double") << " precision, "
      << report.rounds << " rounds of " << report.framesPerRound << " frames\n";
  for (std::size_t i = 0; i < report.labels.size(); ++i) {
    out << "  " << report.labels[i] << ": " << report.paths[i] << "\n";
  }
  out << "nanoseconds per frame (median, min, max) and the medians' ratios to the copy and to "
         "the first plug-in\n\n";
  // At least the width of the "plug-in" heading.
  std::size_t width = 7;
  for (const std::string& label : report.labels) width = std::max(width, label.size());
  out << std::right << std::setw(6) << "frames"
      << "  " << std::left << std::setw(static_cast<int>(width)) << "plug-in" << std::right
      << std::setw(9) << "median" << std::setw(9) << "min" << std::setw(9) << "max" << std::setw(8)
      << "x copy" << std::setw(9) << "x first"
      << "\n";
  // std::fixed and setprecision persist on the stream, so its flags and precision are saved here
  // and restored afterwards.
  const auto flags = out.flags();
  const auto precision = out.precision();
  out << std::fixed;
  for (const BenchRow& row : report.rows) {
    out << std::right << std::setw(6) << row.block << "  " << std::left
        << std::setw(static_cast<int>(width)) << row.label << std::right << std::setprecision(3)
        << std::setw(9) << row.stats.median << std::setw(9) << row.stats.min << std::setw(9)
        << row.stats.max << std::setprecision(2) << std::setw(8) << row.ratioToCopy << std::setw(9)
        << row.ratioToFirst << "\n";
  }
  out.flags(flags);
  out.precision(precision);
}

void printBenchJson(const BenchReport& report, std::ostream& out) {
  JsonWriter json(out);
  json.beginObject();
  json.field("sampleRate", static_cast<double>(report.sampleRate));
  json.field("precision", report.precision == Precision::single ? "single" : "double");
  json.field("rounds", report.rounds);
  json.field("framesPerRound", static_cast<std::int64_t>(report.framesPerRound));
  json.field("unit", "ns/frame");
  json.key("plugins");
  json.beginArray();
  for (std::size_t i = 0; i < report.labels.size(); ++i) {
    json.beginObject();
    json.field("label", report.labels[i]);
    json.field("path", report.paths[i]);
    json.endObject();
  }
  json.endArray();
  json.key("results");
  json.beginArray();
  for (const BenchRow& row : report.rows) {
    json.beginObject();
    json.field("block", static_cast<std::int64_t>(row.block));
    json.field("label", row.label);
    json.field("median", row.stats.median);
    json.field("min", row.stats.min);
    json.field("max", row.stats.max);
    json.field("ratioToCopy", row.ratioToCopy);
    json.field("ratioToFirst", row.ratioToFirst);
    json.endObject();
  }
  json.endArray();
  json.endObject();
  // Ends the JSON with a newline.
  out << "\n";
}

}  // namespace plughost
