// The validator's audio runs.
#include "host/validate/audio_run.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plughost::validation {

Audio noise(int channels, std::size_t frames, std::mt19937& random) {
  // Integers within plus or minus 2^22 divided by 2^23 give samples in -0.5..0.5 with no more than
  // 23 significant bits, so each converts to float exactly; e.g. 2^22 gives 0.5.
  std::uniform_int_distribution<int> value(-(1 << 22), 1 << 22);
  Audio audio(static_cast<std::size_t>(channels), std::vector<double>(frames));
  for (auto& channel : audio) {
    for (double& s : channel) s = static_cast<double>(value(random)) / (1 << 23);
  }
  return audio;
}

Audio silence(int channels, std::size_t frames) {
  return Audio(static_cast<std::size_t>(channels), std::vector<double>(frames, 0.0));
}

Audio impulse(int channels, std::size_t frames, std::size_t at) {
  Audio audio = silence(channels, frames);
  // `at` must be below `frames`; the same sample is set on every channel.
  for (auto& channel : audio) channel[at] = 0.5;
  return audio;
}

Precision replacingPrecision(const AEffect& e) {
  // Single is chosen first when both are offered; a flag without its entry point, or an entry
  // point without its flag, does not count.
  if ((e.flags & effFlagsCanReplacing) && e.processReplacing) return Precision::single;
  if ((e.flags & effFlagsCanDoubleReplacing) && e.processDoubleReplacing) {
    return Precision::double_;
  }
  throw CheckSkipped("no replacing process entry");
}

int inputChannels(const AEffect& e) {
  // A plug-in with fewer than two channels still gets two, e.g. numInputs 1 gives two input
  // buffers.
  return std::max<int>(e.numInputs, 2);
}
int outputChannels(const AEffect& e) {
  return std::max<int>(e.numOutputs, 2);
}

namespace {

template <class Sample>
Audio processTyped(Instance& instance, const Audio& input, const std::vector<std::size_t>& lengths,
                   Layout layout, WatchCounts* watch,
                   const std::function<void(std::size_t)>& beforeBlock) {
  AEffect& e = instance.effect();
  const auto ins = static_cast<std::size_t>(inputChannels(e));
  const auto outs = static_cast<std::size_t>(outputChannels(e));
  // The length of the first channel is taken for all channels; empty input runs no blocks and
  // gives empty channels.
  const std::size_t frames = input.empty() ? 0 : input[0].size();
  // Every buffer is as long as the longest block, so any block fits without reallocation.
  const std::size_t size = lengths.empty() ? 1 : *std::max_element(lengths.begin(), lengths.end());
  // Room for both directions, so that in place and crossed layouts can reuse input buffers.
  const std::size_t buffers = std::max(ins, outs);
  std::vector<std::vector<Sample>> in(buffers, std::vector<Sample>(size));
  std::vector<std::vector<Sample>> out(buffers, std::vector<Sample>(size));
  std::vector<Sample*> inPtrs(buffers), outPtrs(buffers);
  for (std::size_t c = 0; c < buffers; ++c) {
    inPtrs[c] = in[c].data();
    switch (layout) {
      case Layout::separate:
        outPtrs[c] = out[c].data();
        break;
      case Layout::inPlace:
        outPtrs[c] = in[c].data();
        break;
      case Layout::crossed:
        // Output c writes into input buffer buffers-1-c, e.g. with two channels output 0 goes into
        // input 1, so a plug-in that writes an output before reading every input alters inputs it
        // has not read yet.
        outPtrs[c] = in[buffers - 1 - c].data();
        break;
    }
  }
  // The result is in double whatever precision the plug-in used.
  Audio result(outs, std::vector<double>(frames));
  Plugin& plugin = *instance.plugin;
  // Resumes and starts processing only if needed, so several runs on one instance do not switch it
  // off and on.
  if (!plugin.mainsOn()) plugin.setMainsOn(true);
  if (!plugin.processing()) plugin.startProcess();
  std::size_t start = 0;
  // Block lengths cycle through `lengths`; with {3, 5} and 10 frames, blocks start at 0, 3 and 8,
  // and the last is cut to 2 frames.
  for (std::size_t b = 0; start < frames; start += lengths[b], b = (b + 1) % lengths.size()) {
    const std::size_t n = std::min(lengths[b], frames - start);
    if (beforeBlock) beforeBlock(start);
    for (std::size_t c = 0; c < buffers; ++c) {
      for (std::size_t f = 0; f < n; ++f) {
        // Channels beyond the input get zeros; input buffers are refilled every block because
        // in-place and crossed layouts overwrite them.
        in[c][f] = c < input.size() ? static_cast<Sample>(input[c][start + f]) : Sample(0);
      }
      // Separate outputs are cleared each block, so an output the plug-in leaves unwritten reads
      // as zeros, not as the previous block.
      if (layout == Layout::separate) std::fill(out[c].begin(), out[c].end(), Sample(0));
    }
    // Only the process call lies between begin and end, so the host's copying before and after is
    // not counted.
    if (watch) beginWatch();
    if constexpr (sizeof(Sample) == sizeof(float)) {
      plugin.processReplacing(inPtrs.data(), outPtrs.data(), static_cast<VstInt32>(n));
    } else {
      plugin.processDoubleReplacing(inPtrs.data(), outPtrs.data(), static_cast<VstInt32>(n));
    }
    if (watch) {
      const WatchCounts counts = endWatch();
      watch->heapOperations += counts.heapOperations;
      watch->locks += counts.locks;
    }
    for (std::size_t c = 0; c < outs; ++c) {
      // Reads through outPtrs, so in-place and crossed runs take the result from the buffers the
      // plug-in wrote.
      for (std::size_t f = 0; f < n; ++f) result[c][start + f] = outPtrs[c][f];
    }
  }
  return result;
}

}  // namespace

Audio process(Instance& instance, const Audio& input, VstInt32 block, Precision precision,
              Layout layout, WatchCounts* watch) {
  // A block size of 0 or less is taken as 1 frame.
  const std::vector<std::size_t> lengths = {static_cast<std::size_t>(std::max<VstInt32>(block, 1))};
  return precision == Precision::single
             ? processTyped<float>(instance, input, lengths, layout, watch, {})
             : processTyped<double>(instance, input, lengths, layout, watch, {});
}

Audio processInBlocks(Instance& instance, const Audio& input,
                      const std::vector<std::size_t>& lengths, Precision precision,
                      const std::function<void(std::size_t)>& beforeBlock) {
  return precision == Precision::single
             ? processTyped<float>(instance, input, lengths, Layout::separate, nullptr, beforeBlock)
             : processTyped<double>(instance, input, lengths, Layout::separate, nullptr,
                                    beforeBlock);
}

void requireFinite(const Audio& audio, const std::string& what) {
  for (std::size_t c = 0; c < audio.size(); ++c) {
    for (std::size_t f = 0; f < audio[c].size(); ++f) {
      if (!std::isfinite(audio[c][f])) {
        // The message names the place, e.g. "what: output 1 is infinite at frame 20".
        throw CheckFailed(what + ": output " + std::to_string(c) + " is " +
                          (std::isnan(audio[c][f]) ? "not a number" : "infinite") + " at frame " +
                          std::to_string(f));
      }
    }
  }
}

void requireFiniteAndNormal(const Audio& audio, Precision precision, const std::string& what) {
  const double smallest = precision == Precision::single
                              ? static_cast<double>(std::numeric_limits<float>::min())
                              : std::numeric_limits<double>::min();
  for (std::size_t c = 0; c < audio.size(); ++c) {
    for (std::size_t f = 0; f < audio[c].size(); ++f) {
      const double s = audio[c][f];
      const char* problem = nullptr;
      if (std::isnan(s)) {
        problem = "not a number";
      } else if (std::isinf(s)) {
        problem = "infinite";
      } else if (s != 0.0 && std::abs(s) < smallest) {
        problem = "subnormal";
      }
      if (problem) {
        throw CheckFailed(what + ": output " + std::to_string(c) + " is " + problem + " at frame " +
                          std::to_string(f));
      }
    }
  }
}

long firstDifference(const Audio& a, const Audio& b, double tolerance) {
  for (std::size_t c = 0; c < std::min(a.size(), b.size()); ++c) {
    for (std::size_t f = 0; f < std::min(a[c].size(), b[c].size()); ++f) {
      // Written as a negated <=, so a NaN on either side counts as a difference; channels are
      // compared in order and only the frame is returned.
      if (!(std::abs(a[c][f] - b[c][f]) <= tolerance)) return static_cast<long>(f);
    }
  }
  return -1;
}

}  // namespace plughost::validation
