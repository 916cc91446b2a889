// The align command: reads the two channels in blocks into the line-up analysis the plug-in
// uses, reports, and optionally applies the result through the plug-in and measures again.
#include "host/tool/align_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/alignment/channel_offset.h"
#include "effects/delay_state.h"
#include "host/audio/audio_file_error.h"
#include "host/audio/audio_files.h"
#include "host/core/host.h"
#include "host/core/host_error.h"
#include "host/core/plugin.h"
#include "host/tool/json_writer.h"
#include "host/tool/offline_processor.h"
#include "host/tool/parameter_names.h"

namespace plughost {

namespace {

using qln::alignment::ChannelOffsetFinder;
using qln::alignment::OffsetLimits;
using qln::alignment::OffsetResult;
using qln::alignment::OffsetStatus;

// Centimetres per second; cm = lag / rate * this. For example, 48 samples at 48000 Hz is 1 ms, or
// 34.32 cm.
constexpr double kSpeedOfSoundCmPerS = 34320.0;  // 343.2 m/s, as the plug-ins' readout
// Frames read per call, per channel.
constexpr std::size_t kChunk = 4096;

// One channel of an open file, read in chunks.
struct ChannelSource {
  // Each source owns its reader; both sources may read the same file through separate readers.
  std::unique_ptr<AudioReader> reader;
  int channel = 0;  // 0-based
  // Scratch space for one chunk of all channels, reused across reads.
  std::vector<double> interleaved;

  // Reads up to kChunk frames of the channel into `dest`; answers the frames read.
  std::size_t read(std::vector<float>& dest) {
    // Takes every channels-th value starting at `channel`: for example, channel 1 of a stereo file
    // reads indices 1, 3, 5 and so on.
    const int channels = reader->format().channels;
    interleaved.resize(kChunk * static_cast<std::size_t>(channels));
    const std::size_t frames = reader->read(interleaved.data(), kChunk);
    dest.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
      dest[i] = static_cast<float>(interleaved[i * static_cast<std::size_t>(channels) + channel]);
    return frames;
  }
};

// Failures to open become inputUnreadable.
std::unique_ptr<AudioReader> openInput(const std::string& path) {
  try {
    return openAudioReader(path);
  } catch (const AudioFileError& e) {
    throw HostError(ExitCode::inputUnreadable, e.what());
  }
}

// The channel is 0-based but the message counts from 1: for example, channel 2 of a stereo file
// reports "has no channel 3 (it has 2)".
void checkChannel(const std::string& path, const AudioReader& reader, int channel) {
  if (channel >= reader.format().channels) {
    throw HostError(ExitCode::badOption, path + " has no channel " + std::to_string(channel + 1) +
                                             " (it has " +
                                             std::to_string(reader.format().channels) + ")");
  }
}

// The analysis result, plus the rate and lag limit it was run with, which the report needs.
struct Measurement {
  OffsetResult result;
  int sampleRate = 0;
  std::int32_t maxLag = 0;
};

// Feeds both channels to the analysis until either ends.
Measurement measure(ChannelSource& a, ChannelSource& b, double maxMs) {
  Measurement m;
  // Only a's rate is taken; runAlign refuses files whose rates differ before calling this.
  m.sampleRate = a.reader->format().sampleRate;
  // maxLag = floor(rate * ms / 1000), for example 480 samples for 10 ms at 48000 Hz. The 1e-9
  // keeps a product that should be whole from rounding down to one less.
  m.maxLag = static_cast<std::int32_t>(std::floor(m.sampleRate * maxMs / 1000.0 + 1e-9));
  OffsetLimits limits;
  limits.maxLag = m.maxLag;
  // For example, 12000 frames at 48000 Hz.
  limits.minUsableFrames = m.sampleRate / 4;  // a quarter of a second at least
  ChannelOffsetFinder finder(limits);
  std::vector<float> first, second;
  try {
    for (;;) {
      // Both sources read on each pass, and only the frames both produced are fed; the loop ends
      // when the shorter one runs out, and the rest of the longer one is ignored.
      const std::size_t n = std::min(a.read(first), b.read(second));
      if (n == 0) break;
      finder.feed(first.data(), second.data(), static_cast<std::int64_t>(n));
    }
  } catch (const AudioFileError& e) {
    throw HostError(ExitCode::inputUnreadable, e.what());
  }
  m.result = finder.result();
  return m;
}

// to_chars without a precision writes the shortest text that reads back as the same float, so the
// printed --param values reproduce the values exactly.
std::string shortest(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Lunivex's values for a lag, at a rate: the earlier channel waits for the later one.
struct LineUpValues {
  bool possible = false;  // the lag fits the plug-in's lines at this rate
  float left = 0.0f, right = 0.0f;
  VstInt32 range = 0;  // the plug-in's longest delay at this rate, samples
};

// A lag beyond the range in either direction leaves possible false and both values 0. A positive
// lag means channel B arrives later, so the left (A) side is delayed; a negative lag delays the
// right side; a zero lag leaves both at 0.
LineUpValues lineUpValues(std::int32_t lag, int sampleRate) {
  LineUpValues v;
  v.range = maxDelayForRate(sanitizeSampleRate(static_cast<float>(sampleRate)));
  if (std::abs(lag) > v.range) return v;
  v.possible = true;
  if (lag > 0) v.left = valueForDelay(lag, v.range);
  if (lag < 0) v.right = valueForDelay(-lag, v.range);
  return v;
}

// Counts from 1 for the user.
std::string channelName(int channel) {
  return "channel " + std::to_string(channel + 1);
}

// Runs the file through the plug-in with the values into `output` (32-bit float WAV).
void applyThroughPlugin(const AlignCommand& command, const LineUpValues& values) {
  // A fresh host and plug-in for this one run. The Left and Right settings are checked against the
  // plug-in before it is opened.
  Host host;
  Plugin plugin(*command.plugin, host);
  ProcessSettings settings;
  ParameterSetting left, right;
  left.name = "Left";
  left.value = values.left;
  right.name = "Right";
  right.value = values.right;
  settings.parameters = {left, right};
  checkAgainstPlugin(plugin, settings.program, settings.parameters);
  plugin.open();
  OfflineProcessor processor(plugin, settings);
  // The input is opened again so that it is read from the start; the readers used for measuring
  // are already at their end.
  std::unique_ptr<AudioReader> reader = openInput(command.files[0]);
  AudioFormat format = reader->format();
  // The output has as many channels as the processor gives and is always written as 32-bit float.
  format.channels = processor.outputChannels();
  format.encoding = SampleEncoding::float32;
  format.nativeFormat = 0;
  std::unique_ptr<AudioWriter> writer;
  // Every AudioFileError in this block, from creating, processing or finishing, becomes
  // outputUnwritable.
  try {
    writer = createAudioWriter(*command.apply, format);
    processor.run(*reader, *writer);
    writer->finish();
  } catch (const AudioFileError& e) {
    throw HostError(ExitCode::outputUnwritable, e.what());
  }
}

}  // namespace

int runAlign(const AlignCommand& command, std::ostream& out) {
  const bool twoFiles = command.files.size() == 2;
  // By default, channel B is the first channel of the second file when two files are given, or the
  // second channel of the single file.
  const int channelB = command.channelB.value_or(twoFiles ? 0 : 1);
  // Apply accepts only one file measured on channels 0 and 1 (1 and 2 to the user), the pair the
  // plug-in's Left and Right act on.
  if (command.apply && (twoFiles || command.channelA != 0 || channelB != 1)) {
    throw HostError(ExitCode::badOption,
                    "--apply runs one stereo file through the plug-in: give one file and "
                    "channels 1,2");
  }
  if (command.apply && !command.plugin) {
    throw HostError(ExitCode::badOption, "--apply needs --plugin, the Lunivex library to run");
  }
  // Each source gets its own reader, even on one file, so they advance independently.
  ChannelSource a{openInput(command.files[0]), command.channelA, {}};
  ChannelSource b{openInput(command.files[twoFiles ? 1 : 0]), channelB, {}};
  checkChannel(command.files[0], *a.reader, a.channel);
  checkChannel(command.files[twoFiles ? 1 : 0], *b.reader, b.channel);
  // The rates must match, because measure and every derived value use a's rate.
  if (a.reader->format().sampleRate != b.reader->format().sampleRate) {
    throw HostError(ExitCode::inputUnsupported,
                    "the files have different sample rates (" +
                        std::to_string(a.reader->format().sampleRate) + " and " +
                        std::to_string(b.reader->format().sampleRate) + " Hz)");
  }
  const Measurement m = measure(a, b, command.maxMs);
  const OffsetResult& r = m.result;
  const bool found = r.status == OffsetStatus::found;
  const std::string nameA =
      twoFiles ? command.files[0] + " " + channelName(a.channel) : channelName(a.channel);
  const std::string nameB =
      twoFiles ? command.files[1] + " " + channelName(b.channel) : channelName(b.channel);
  // For example, a lag of 96 at 48000 Hz gives 2 ms and 68.64 cm.
  const double ms = 1000.0 * r.lag / m.sampleRate;
  const double cm = kSpeedOfSoundCmPerS * r.lag / m.sampleRate;
  const LineUpValues values = lineUpValues(r.lag, m.sampleRate);

  // The applied result, measured again: it must show no lag at all.
  std::optional<OffsetResult> residual;
  // Apply runs only on a found lag. The result file is then read through two readers, for its
  // channels 0 and 1.
  if (found && command.apply) {
    if (!values.possible) {
      throw HostError(ExitCode::badOption, "the lag is beyond the plug-in's range at " +
                                               std::to_string(m.sampleRate) +
                                               " Hz; nothing to apply");
    }
    applyThroughPlugin(command, values);
    ChannelSource ra{openInput(*command.apply), 0, {}};
    ChannelSource rb{openInput(*command.apply), 1, {}};
    residual = measure(ra, rb, command.maxMs).result;
  }
  // With no apply, this is true; after an apply, the second measurement must find a lag of exactly
  // 0.
  const bool residualOk =
      !residual || (residual->status == OffsetStatus::found && residual->lag == 0);

  if (command.json) {
    JsonWriter json(out);
    json.beginObject();
    json.field("status", found ? "found" : "refused");
    if (!found) json.field("reason", qln::alignment::describeRefusal(r.status));
    json.field("sampleRate", m.sampleRate);
    json.field("maxLag", static_cast<std::int64_t>(m.maxLag));
    json.field("usableSeconds", static_cast<double>(r.usableFrames) / m.sampleRate);
    // The lag fields are also written for outOfRange and unsteady refusals, where the lag is
    // reported.
    if (found || r.status == OffsetStatus::outOfRange || r.status == OffsetStatus::unsteady) {
      json.field("lag", static_cast<std::int64_t>(r.lag));
      json.field("ms", ms);
      json.field("cm", cm);
      json.field("inverted", r.inverted);
      json.field("confidence", r.confidence);
    }
    // Parameters are written only when the lag fits the plug-in's range at this rate.
    if (found && values.possible) {
      json.key("parameters");
      json.beginObject();
      json.field("Left", static_cast<double>(values.left));
      json.field("Right", static_cast<double>(values.right));
      json.endObject();
    }
    if (residual) json.field("residualLag", static_cast<std::int64_t>(residual->lag));
    json.endObject();
  } else {
    out << nameB << " against " << nameA << " at " << m.sampleRate << " Hz ("
        << fixed(static_cast<double>(r.usableFrames) / m.sampleRate, 2) << " s usable)\n";
    if (!found) {
      out << "Refused: " << qln::alignment::describeRefusal(r.status);
      if (r.status == OffsetStatus::outOfRange) {
        out << " (" << r.lag << " samples, " << fixed(ms, 3) << " ms; the range is " << m.maxLag
            << " samples)";
      }
      // silentChannel 0 names A, and any other value names B.
      if (r.status == OffsetStatus::silentChannel)
        out << " (" << (r.silentChannel == 0 ? nameA : nameB) << ")";
      out << "\n";
    } else {
      out << "Lag: " << r.lag << " samples: " << nameB;
      if (r.lag == 0) {
        out << " arrives at the same time\n";
      } else {
        // Magnitudes only, because "later" or "earlier" carries the sign.
        out << " arrives " << fixed(std::fabs(ms), 3) << " ms (" << fixed(std::fabs(cm), 1)
            << " cm) " << (r.lag > 0 ? "later" : "earlier") << "\n";
      }
      out << "Polarity: "
          << (r.inverted ? nameB + " is inverted: flip its polarity in the host" : "the same")
          << "\n";
      // For example, a confidence of 0.876 is shown as 88 %.
      out << "Confidence: " << static_cast<int>(std::lround(100.0 * r.confidence)) << " %\n";
      if (values.possible) {
        out << "Lunivex: --param Left=" << shortest(values.left)
            << " --param Right=" << shortest(values.right) << "\n";
      } else {
        out << "Lunivex: beyond its range of " << values.range << " samples at " << m.sampleRate
            << " Hz\n";
      }
      if (residual) {
        out << "After Lunivex (" << *command.apply << "): ";
        if (residual->status == OffsetStatus::found) {
          out << "lag " << residual->lag << " samples\n";
        } else {
          out << qln::alignment::describeRefusal(residual->status) << "\n";
        }
      }
    }
  }
  // notAligned when nothing was found, or when the applied result still shows a lag.
  return toInt(found && residualOk ? ExitCode::ok : ExitCode::notAligned);
}

}  // namespace plughost
