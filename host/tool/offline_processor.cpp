// The block loop of OfflineProcessor.
#include "host/tool/offline_processor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/core/host_error.h"

namespace plughost {

namespace {

template <typename T>
void pointBuffers(std::vector<T>& storage, std::vector<T*>& pointers, std::size_t channels,
                  std::size_t block) {
  // One contiguous block per channel inside a single vector: 2 channels of 4 frames give pointers
  // to offsets 0 and 4. The pointers are only valid while storage is not reallocated, and it is
  // sized only here.
  storage.assign(channels * block, T{});
  pointers.resize(channels);
  for (std::size_t c = 0; c < channels; ++c) pointers[c] = storage.data() + c * block;
}

}  // namespace

OfflineProcessor::OfflineProcessor(Plugin& plugin, const ProcessSettings& settings)
    : plugin_(plugin), settings_(settings) {
  const AEffect& e = plugin.effect();
  if (settings.blockSize < 1) throw HostError(ExitCode::badOption, "block size must be at least 1");
  if (e.numOutputs < 1) throw HostError(ExitCode::cannotProcess, "the plug-in has no outputs");
  // Double precision needs both the flag and the entry; single precision takes either the
  // replacing or the accumulating entry.
  if (settings.precision == Precision::double_) {
    if (!(e.flags & effFlagsCanDoubleReplacing) || !e.processDoubleReplacing) {
      throw HostError(ExitCode::cannotProcess, "the plug-in does not process in double precision");
    }
  } else if (!e.processReplacing && !e.process) {
    throw HostError(ExitCode::cannotProcess, "the plug-in has no single-precision process entry");
  }
  // The file gets at most two channels: 6 plug-in outputs give 2, a single output gives a mono
  // file.
  outputChannels_ = std::min(e.numOutputs, 2);
  block_ = static_cast<std::size_t>(settings.blockSize);
  // Many plug-ins index the first two channels whatever they declare: never hand them fewer.
  inputBuffers_ = static_cast<std::size_t>(std::max(e.numInputs, 2));
  // A plug-in with one output still gets two output buffers; only the first reaches the file.
  outputBuffers_ = static_cast<std::size_t>(std::max(e.numOutputs, 2));

  // Two channels wide because run refuses files with more than two.
  interleavedIn_.assign(block_ * 2, 0.0);
  interleavedOut_.assign(block_ * static_cast<std::size_t>(outputChannels_), 0.0);
  if (settings.precision == Precision::double_) {
    pointBuffers(doubleIn_, doubleInPtrs_, inputBuffers_, block_);
    pointBuffers(doubleOut_, doubleOutPtrs_, outputBuffers_, block_);
  } else {
    pointBuffers(floatIn_, floatInPtrs_, inputBuffers_, block_);
    pointBuffers(floatOut_, floatOutPtrs_, outputBuffers_, block_);
  }
}

void OfflineProcessor::prepare(int sampleRate) {
  Host& host = plugin_.host();
  // Rate, block size and precision are set before program, parameters and mains on; the offline
  // process level is set only after startProcess.
  plugin_.setSampleRate(static_cast<float>(sampleRate));
  plugin_.setBlockSize(settings_.blockSize);
  plugin_.setProcessPrecision(settings_.precision);
  if (settings_.program) plugin_.setProgram(*settings_.program);
  for (const ParameterSetting& p : settings_.parameters) plugin_.setParameter(p.index, p.value);
  host.setTransport(false, 0.0);
  plugin_.setMainsOn(true);
  plugin_.startProcess();
  host.setProcessLevel(kVstProcessLevelOffline);
}

void OfflineProcessor::windDown() {
  Host& host = plugin_.host();
  host.setProcessLevel(kVstProcessLevelUser);
  host.setTransport(false, 0.0);
  // stopProcess and mains off are sent only when the plug-in reports them on.
  if (plugin_.processing()) plugin_.stopProcess();
  if (plugin_.mainsOn()) plugin_.setMainsOn(false);
}

bool OfflineProcessor::run(AudioReader& reader, AudioWriter& writer,
                           const std::function<bool(std::int64_t)>& progress) {
  const AudioFormat& format = reader.format();
  if (format.channels > 2) {
    throw HostError(ExitCode::inputUnsupported,
                    "the input has " + std::to_string(format.channels) +
                        " channels; only mono and stereo files are processed");
  }
  prepare(format.sampleRate);
  bool completed = true;
  try {
    std::int64_t done = 0;
    for (;;) {
      // read answers the frames it read, up to block_; 0 ends the input.
      const std::size_t frames = reader.read(interleavedIn_.data(), block_);
      if (frames == 0) break;
      // The transport plays at the frames done so far: the third block of 1024 starts at 2048.
      plugin_.host().setTransport(true, static_cast<double>(done));
      processBlock(format.channels, frames);
      writer.write(interleavedOut_.data(), frames);
      done += static_cast<std::int64_t>(frames);
      // A refusal from progress skips the tail; windDown still runs below.
      if (progress && !progress(done)) {
        completed = false;
        break;
      }
    }
    if (completed) completed = runTail(format, writer, done, progress);
  } catch (...) {
    // Whatever throws, the plug-in is stopped and switched off before the error goes on.
    windDown();
    throw;
  }
  windDown();
  return completed;
}

bool OfflineProcessor::runTail(const AudioFormat& format, AudioWriter& writer, std::int64_t done,
                               const std::function<bool(std::int64_t)>& progress) {
  // With neither tail setting the output ends with the input.
  if (settings_.tailFrames <= 0 && !settings_.autoTail) return true;
  const auto outs = static_cast<std::size_t>(outputChannels_);
  std::int64_t left = settings_.tailFrames;
  // autoTail: frames of silence seen but not yet written; they are written only when sound
  // follows, so the output ends at its last sound.
  std::int64_t silentRun = 0;
  // One second of frames, or the plug-in's tailSize if longer: at 48000 Hz with a tailSize of
  // 96000, 96000 frames of silence end the tail.
  std::int64_t quietEnough = format.sampleRate;
  if (settings_.autoTail) {
    quietEnough = std::max<std::int64_t>(quietEnough, plugin_.tailSize());
    // With autoTail, tailFrames is ignored; the tail runs at most kMaxAutoTailSeconds.
    left = static_cast<std::int64_t>(format.sampleRate) * kMaxAutoTailSeconds;
  }
  // The input stays all zeros for the tail; processBlock reads only the first frames times
  // channels entries.
  std::fill(interleavedIn_.begin(), interleavedIn_.end(), 0.0);
  std::vector<double> silence;
  while (left > 0) {
    const auto frames = static_cast<std::size_t>(std::min<std::int64_t>(left, block_));
    plugin_.host().setTransport(true, static_cast<double>(done));
    processBlock(format.channels, frames);
    done += static_cast<std::int64_t>(frames);
    left -= static_cast<std::int64_t>(frames);
    if (!settings_.autoTail) {
      writer.write(interleavedOut_.data(), frames);
    } else {
      // The last frame with sound in this block, if any.
      std::size_t sound = 0;
      for (std::size_t i = 0; i < frames * outs; ++i) {
        // Frame index plus one of the last sample above kSilence: with two outputs, a loud sample
        // at i = 7 is frame 3, so sound becomes 4.
        if (std::abs(interleavedOut_[i]) > kSilence) sound = i / outs + 1;
      }
      if (sound > 0) {
        // Held silence is written as exact zeros, not the plug-in's near-silent samples, in chunks
        // of at most block_ frames.
        silence.assign(block_ * outs, 0.0);
        for (std::int64_t pending = silentRun; pending > 0;) {
          const auto n = static_cast<std::size_t>(std::min<std::int64_t>(pending, block_));
          writer.write(silence.data(), n);
          pending -= static_cast<std::int64_t>(n);
        }
        writer.write(interleavedOut_.data(), sound);
        // Frames after the last sound of this block start a new run that is held back, not
        // written.
        silentRun = static_cast<std::int64_t>(frames - sound);
      } else {
        silentRun += static_cast<std::int64_t>(frames);
      }
      // The held run is never written, so the output ends at its last sound; it is also dropped
      // when left runs out.
      if (silentRun >= quietEnough) break;
    }
    if (progress && !progress(done)) return false;
  }
  return true;
}

void OfflineProcessor::processBlock(int fileChannels, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(fileChannels);
  const auto n = static_cast<VstInt32>(frames);
  const auto outs = static_cast<std::size_t>(outputChannels_);
  // Input i takes file channel i; a mono file feeds inputs 0 and 1; the rest is silence. Every
  // buffer is refilled each block: a plug-in may have written into its inputs.
  auto source = [&](std::size_t input) -> std::ptrdiff_t {
    if (input < channels) return static_cast<std::ptrdiff_t>(input);
    if (channels == 1 && input == 1) return 0;
    return -1;
  };
  if (settings_.precision == Precision::double_) {
    for (std::size_t i = 0; i < inputBuffers_; ++i) {
      const std::ptrdiff_t c = source(i);
      double* dest = doubleInPtrs_[i];
      for (std::size_t f = 0; f < frames; ++f) {
        dest[f] = c < 0 ? 0.0 : interleavedIn_[f * channels + static_cast<std::size_t>(c)];
      }
    }
    // Every output buffer is zeroed, not just the ones the file gets: the accumulating entry adds
    // onto what it finds.
    for (double* out : doubleOutPtrs_) std::fill(out, out + frames, 0.0);
    plugin_.processDoubleReplacing(doubleInPtrs_.data(), doubleOutPtrs_.data(), n);
    // Only the first outs buffers are interleaved into the file's block.
    for (std::size_t c = 0; c < outs; ++c) {
      for (std::size_t f = 0; f < frames; ++f) interleavedOut_[f * outs + c] = doubleOutPtrs_[c][f];
    }
  } else {
    for (std::size_t i = 0; i < inputBuffers_; ++i) {
      const std::ptrdiff_t c = source(i);
      float* dest = floatInPtrs_[i];
      for (std::size_t f = 0; f < frames; ++f) {
        dest[f] =
            c < 0 ? 0.0f
                  : static_cast<float>(interleavedIn_[f * channels + static_cast<std::size_t>(c)]);
      }
    }
    for (float* out : floatOutPtrs_) std::fill(out, out + frames, 0.0f);
    // Replacing when the plug-in has it; the old accumulating entry onto silence otherwise.
    if (plugin_.effect().processReplacing) {
      plugin_.processReplacing(floatInPtrs_.data(), floatOutPtrs_.data(), n);
    } else {
      plugin_.processAccumulating(floatInPtrs_.data(), floatOutPtrs_.data(), n);
    }
    for (std::size_t c = 0; c < outs; ++c) {
      for (std::size_t f = 0; f < frames; ++f) interleavedOut_[f * outs + c] = floatOutPtrs_[c][f];
    }
  }
}

}  // namespace plughost
