// Processing as hosts do it and as they get it wrong: every rate and block size, silence after
// the tail, block sizes and precisions and buffer layouts that must not change the result, zero
// and negative frame counts, rate changes between suspend and resume, and the latency.
#include <algorithm>
#include <cmath>
#include <string>

#include "host/validate/audio_run.h"
#include "host/validate/audio_thread_watch.h"
#include "host/validate/check.h"

namespace plughost::validation {

namespace {

// Single precision counts only when the flag is set and processReplacing is not null; hasDouble
// asks the same of the double entry.
bool hasSingle(const AEffect& e) {
  return (e.flags & effFlagsCanReplacing) && e.processReplacing != nullptr;
}
bool hasDouble(const AEffect& e) {
  return (e.flags & effFlagsCanDoubleReplacing) && e.processDoubleReplacing != nullptr;
}

// Prefers single precision when both are offered; when neither is offered, the check is skipped.
Precision anyPrecision(const AEffect& e) {
  if (hasSingle(e)) return Precision::single;
  if (hasDouble(e)) return Precision::double_;
  throw CheckSkipped("no replacing process entry");
}

// Noise through the instance as it stands must come out finite and normal.
void requireCleanRun(Context& context, Instance& instance, VstInt32 block, Precision precision,
                     const std::string& what) {
  // 4096 frames of noise on every input channel, processed in the given block size and precision.
  const Audio in = noise(inputChannels(instance.effect()), 4096, context.random());
  requireFiniteAndNormal(process(instance, in, block, precision), precision, what);
}

// The rate is cut to whole hertz: 44100.0 with 512 gives "44100 Hz, blocks of 512".
std::string at(float rate, VstInt32 block) {
  return std::to_string(static_cast<int>(rate)) + " Hz, blocks of " + std::to_string(block);
}

// Every rate, every block size and both precisions, each on a fresh instance so that no state
// carries over between combinations; a precision the plug-in does not offer is passed over, not
// failed.
void finiteEverywhere(Context& context) {
  for (const float rate : context.rates()) {
    for (const VstInt32 block : context.blocks()) {
      for (const Precision precision : {Precision::single, Precision::double_}) {
        Instance instance = context.open(rate, block);
        const AEffect& e = instance.effect();
        if (!(precision == Precision::single ? hasSingle(e) : hasDouble(e))) continue;
        instance.plugin->setProcessPrecision(precision);
        // A quarter second of noise at the current rate: 44100 Hz gives 11025 frames.
        const Audio in =
            noise(inputChannels(e), static_cast<std::size_t>(rate / 4), context.random());
        const Audio out = process(instance, in, block, precision);
        requireFiniteAndNormal(
            out, precision,
            at(rate, block) + (precision == Precision::single ? ", single" : ", double"));
      }
    }
  }
}

// Noise for 4410 frames, then silence for the stated tail plus 44100 frames, processed in blocks
// of 512; the last 11025 frames of every output must stay within 1e-6 of zero.
void silenceAfterTheTail(Context& context) {
  const float rate = 44100.0f;
  Instance instance = context.open(rate, 512);
  const AEffect& e = instance.effect();
  const Precision precision = anyPrecision(e);
  const VstInt32 tail = instance.plugin->tailSize();
  // Tails above 441000 frames are skipped rather than run.
  if (tail > 10 * 44100) throw CheckSkipped("a tail of more than 10 s");
  // One second of silence beyond the stated tail, of which the last quarter must be silent.
  const auto after = static_cast<std::size_t>(std::max<VstInt32>(tail, 0) + 44100);
  Audio in = noise(inputChannels(e), 4410, context.random());
  for (auto& channel : in) channel.resize(channel.size() + after, 0.0);
  const Audio out = process(instance, in, 512, precision);
  // With a tail of 0 the input holds 48510 frames, so the silent stretch runs from frame 37485 to
  // the end; the message counts frames from the end of the noise, so it starts at 33075.
  const std::size_t from = in[0].size() - 44100 / 4;
  for (std::size_t c = 0; c < out.size(); ++c) {
    for (std::size_t f = from; f < out[c].size(); ++f) {
      require(std::abs(out[c][f]) <= 1e-6,
              "output " + std::to_string(c) + " is not silent " + std::to_string(f - 4410) +
                  " frames after the input stopped (stated tail " + std::to_string(tail) + ")");
    }
  }
}

// N is the largest block size in the context, but at least 64: sizes {32, 512} give 512, so 1536
// frames are processed once in blocks of 512 and once frame by frame on a second instance, and the
// two must match exactly.
void blockSizesAgree(Context& context) {
  const VstInt32 big = *std::max_element(context.blocks().begin(), context.blocks().end());
  const VstInt32 n = std::max<VstInt32>(big, 64);
  Instance whole = context.open(44100.0f, n);
  const Precision precision = anyPrecision(whole.effect());
  const Audio in =
      noise(inputChannels(whole.effect()), static_cast<std::size_t>(n) * 3, context.random());
  const Audio a = process(whole, in, n, precision);
  Instance single = context.open(44100.0f, n);
  const Audio b = process(single, in, 1, precision);
  const long f = firstDifference(a, b, 0.0);
  require(f < 0, "blocks of " + std::to_string(n) + " and blocks of 1 differ at frame " +
                     std::to_string(f));
}

// Two fresh instances take the same noise, one in each precision; the check is skipped unless both
// entries exist.
void precisionsAgree(Context& context) {
  Instance a = context.open(44100.0f, 512);
  if (!hasSingle(a.effect()) || !hasDouble(a.effect())) {
    throw CheckSkipped("not both precisions");
  }
  a.plugin->setProcessPrecision(Precision::single);
  const Audio in = noise(inputChannels(a.effect()), 4096, context.random());
  const Audio single = process(a, in, 512, Precision::single);
  Instance b = context.open(44100.0f, 512);
  b.plugin->setProcessPrecision(Precision::double_);
  const Audio twice = process(b, in, 512, Precision::double_);
  // Single precision rounds each sample to 24 bits: that much may differ, no more.
  const long f = firstDifference(single, twice, 1e-6);
  require(f < 0, "single and double precision differ at frame " + std::to_string(f));
}

// Separate input and output buffers give the reference; the in-place and crossed layouts each run
// on a fresh instance with the same noise and must match it sample for sample.
void layoutsAgree(Context& context) {
  Instance first = context.open(44100.0f, 256);
  const Precision precision = anyPrecision(first.effect());
  const Audio in = noise(inputChannels(first.effect()), 2048, context.random());
  const Audio separate = process(first, in, 256, precision, Layout::separate);
  for (const Layout layout : {Layout::inPlace, Layout::crossed}) {
    Instance other = context.open(44100.0f, 256);
    const Audio out = process(other, in, 256, precision, layout);
    const long f = firstDifference(separate, out, 0.0);
    require(f < 0, std::string(layout == Layout::inPlace ? "in place" : "crossed buffers") +
                       " differ from separate buffers at frame " + std::to_string(f));
  }
}

// Calls with `frames` frames (none, or fewer than none) must write nothing and change nothing.
void noFrames(Context& context, VstInt32 frames, const char* what) {
  // Only 64 frames are allocated per channel, and the channel count is the larger of inputs and
  // outputs, so both pointer arrays hold one entry per channel either way.
  Instance instance = context.open(44100.0f, 64);
  const AEffect& e = instance.effect();
  const Precision precision = anyPrecision(e);
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();
  const auto channels = static_cast<std::size_t>(std::max(inputChannels(e), outputChannels(e)));
  // Inputs hold 0.25 and outputs hold 7, so an output sample that is no longer 7 shows that the
  // plug-in wrote into it.
  std::vector<std::vector<float>> fin(channels, std::vector<float>(64, 0.25f));
  std::vector<std::vector<float>> fout(channels, std::vector<float>(64, 7.0f));
  std::vector<std::vector<double>> din(channels, std::vector<double>(64, 0.25));
  std::vector<std::vector<double>> dout(channels, std::vector<double>(64, 7.0));
  std::vector<float*> fi, fo;
  std::vector<double*> di, dout_ptrs;
  for (std::size_t c = 0; c < channels; ++c) {
    fi.push_back(fin[c].data());
    fo.push_back(fout[c].data());
    di.push_back(din[c].data());
    dout_ptrs.push_back(dout[c].data());
  }
  // Two calls in whichever precision anyPrecision chose, so a plug-in that only misbehaves on a
  // repeated call also fails.
  for (int call = 0; call < 2; ++call) {
    if (precision == Precision::single) {
      instance.plugin->processReplacing(fi.data(), fo.data(), frames);
    } else {
      instance.plugin->processDoubleReplacing(di.data(), dout_ptrs.data(), frames);
    }
  }
  for (std::size_t c = 0; c < channels; ++c) {
    const bool untouched =
        precision == Precision::single
            ? std::all_of(fout[c].begin(), fout[c].end(), [](float s) { return s == 7.0f; })
            : std::all_of(dout[c].begin(), dout[c].end(), [](double s) { return s == 7.0; });
    require(untouched,
            std::string("a call with ") + what + " wrote into output " + std::to_string(c));
  }
  // After the empty calls, a normal run must still give finite and normal output, so the calls
  // cannot have left bad state behind.
  requireCleanRun(context, instance, 64, precision, std::string("after calls with ") + what);
}

void zeroFrames(Context& context) {
  noFrames(context, 0, "zero frames");
}

void negativeFrames(Context& context) {
  noFrames(context, -64, "-64 frames");
}

// Out of place, the input buffers are the host's: it may still read them (a dry signal, a second
// plug-in on the same input), so a plug-in must not use them as scratch space.
template <typename Sample>
void inputsUnmodified(Context& context, Instance& instance) {
  // 256 frames of noise are copied into buffers of the sample type, and the outputs start at zero.
  const AEffect& e = instance.effect();
  const Audio source = noise(inputChannels(e), 256, context.random());
  std::vector<std::vector<Sample>> in(source.size()), out(outputChannels(e));
  std::vector<Sample*> inPtrs, outPtrs;
  for (std::size_t c = 0; c < in.size(); ++c) {
    in[c].assign(source[c].begin(), source[c].end());
    inPtrs.push_back(in[c].data());
  }
  for (auto& channel : out) {
    channel.assign(256, Sample(0));
    outPtrs.push_back(channel.data());
  }
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();
  // Eight calls on the same buffers; after each one, every input sample is compared with the
  // source converted the same way, so rounding to float does not count as a change.
  for (int call = 0; call < 8; ++call) {
    // The sample size picks the entry at compile time, so each instantiation compiles only the
    // call that matches its pointer type.
    if constexpr (sizeof(Sample) == sizeof(float)) {
      instance.plugin->processReplacing(inPtrs.data(), outPtrs.data(), 256);
    } else {
      instance.plugin->processDoubleReplacing(inPtrs.data(), outPtrs.data(), 256);
    }
    for (std::size_t c = 0; c < in.size(); ++c) {
      for (std::size_t f = 0; f < 256; ++f) {
        require(in[c][f] == static_cast<Sample>(source[c][f]),
                "processing out of place changed input " + std::to_string(c) + " at frame " +
                    std::to_string(f) + " of call " + std::to_string(call + 1));
      }
    }
  }
}

// Each precision gets its own instance and is skipped when the plug-in does not offer it.
void inputsUnmodifiedOutOfPlace(Context& context) {
  for (const Precision precision : {Precision::single, Precision::double_}) {
    Instance instance = context.open(44100.0f, 256);
    const AEffect& e = instance.effect();
    if (!(precision == Precision::single ? hasSingle(e) : hasDouble(e))) continue;
    instance.plugin->setProcessPrecision(precision);
    if (precision == Precision::single) {
      inputsUnmodified<float>(context, instance);
    } else {
      inputsUnmodified<double>(context, instance);
    }
  }
}

void rateChangeBetweenSuspendAndResume(Context& context) {
  Instance instance = context.open(44100.0f, 256);
  const AEffect& e = instance.effect();
  const Precision precision = anyPrecision(e);
  // Some audio runs first so the plug-in holds state at 44100 Hz; then stop, suspend, change to
  // 96000 Hz and blocks of 1024, resume and start, in that order, before a clean run in blocks of
  // 1024.
  process(instance, noise(inputChannels(e), 2048, context.random()), 256, precision);
  instance.plugin->stopProcess();
  instance.plugin->setMainsOn(false);
  instance.plugin->setSampleRate(96000.0f);
  instance.plugin->setBlockSize(1024);
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();
  requireCleanRun(context, instance, 1024, precision, "after a rate change");
}

void rateSetAgainAfterResume(Context& context) {
  Instance instance = context.open(44100.0f, 256);
  const AEffect& e = instance.effect();
  const Precision precision = anyPrecision(e);
  // The rate and block size change between resume and startProcess, with no audio processed before
  // them.
  instance.plugin->setMainsOn(true);
  // A widely used host sets both again once the plug-in is resumed, before processing.
  instance.plugin->setSampleRate(48000.0f);
  instance.plugin->setBlockSize(512);
  instance.plugin->startProcess();
  requireCleanRun(context, instance, 512, precision, "rate set after resume");
}

// Hosts that change the block size or the rate without a suspend, or send more frames than they
// announced: the result must be what blocks of those sizes give otherwise.
void blockSizeChangedWhileResumed(Context& context) {
  // A separate instance, opened with default settings, only supplies the precision.
  const Precision precision = replacingPrecision(context.open().effect());
  Instance changed = context.open(44100.0f, 256);
  const Audio in = noise(inputChannels(changed.effect()), 8192, context.random());
  // Four blocks of 256 and then five of 1024, 6144 frames in all; after the fourth block the start
  // is 1024, which is where the callback announces the larger size.
  const std::vector<std::size_t> lengths = {256, 256, 256, 256, 1024, 1024, 1024, 1024, 1024};
  const Audio a = processInBlocks(changed, in, lengths, precision, [&](std::size_t start) {
    if (start == 1024) changed.plugin->setBlockSize(1024);
  });
  // The reference instance has 1024 announced from the moment it opens and gets the same lengths,
  // so the two outputs must agree exactly.
  Instance reference = context.open(44100.0f, 1024);
  const Audio b = processInBlocks(reference, in, lengths, precision);
  const long f = firstDifference(a, b, 0.0);
  require(f < 0,
          "after the block size grew from 256 to 1024 without a suspend, the output "
          "differs from frame " +
              std::to_string(f));
}

void rateChangedWhileResumed(Context& context) {
  // The rate changes between runs on one instance, to 96000, then 22050, then 192000 Hz, with no
  // suspend; each run must only be finite and normal, not equal to anything.
  Instance instance = context.open(44100.0f, 512);
  const AEffect& e = instance.effect();
  const Precision precision = replacingPrecision(e);
  process(instance, noise(inputChannels(e), 4096, context.random()), 512, precision);
  for (const float rate : {96000.0f, 22050.0f, 192000.0f}) {
    instance.plugin->setSampleRate(rate);
    requireFiniteAndNormal(
        process(instance, noise(inputChannels(e), 4096, context.random()), 512, precision),
        precision,
        "after the rate became " + std::to_string(static_cast<int>(rate)) +
            " Hz without a suspend");
  }
}

void blockLargerThanAnnounced(Context& context) {
  Instance larger = context.open(44100.0f, 256);
  const Precision precision = replacingPrecision(larger.effect());
  const Audio in = noise(inputChannels(larger.effect()), 8192, context.random());
  // Announced 256 but fed 1024 frames per call; a second instance fed the 256 it was told gives
  // the reference, which is compared exactly after the finiteness check.
  const Audio a = process(larger, in, 1024, precision);
  Instance reference = context.open(44100.0f, 256);
  const Audio b = process(reference, in, 256, precision);
  requireFinite(a, "blocks of 1024 frames after 256 were announced");
  const long f = firstDifference(a, b, 0.0);
  require(f < 0,
          "blocks of 1024 frames after 256 were announced differ from blocks of 256 "
          "from frame " +
              std::to_string(f));
}

void latencyMatchesAnImpulse(Context& context) {
  Instance instance = context.open(44100.0f, 512);
  const AEffect& e = instance.effect();
  const Precision precision = anyPrecision(e);
  // The latency used is the effect's initialDelay; any value outside 0..44100 fails outright.
  const VstInt32 latency = e.initialDelay;
  if (latency < 0 || latency > 44100) {
    throw CheckFailed("implausible latency " + std::to_string(latency));
  }
  // The impulse sits at frame 100, and the input runs one second past it plus the latency, so a
  // late response still falls inside.
  const std::size_t at = 100;
  const Audio out = process(
      instance, impulse(inputChannels(e), at + static_cast<std::size_t>(latency) + 44100, at), 512,
      precision);
  // Where the response is strongest; a plug-in that shapes the sound still peaks there.
  double peak = 0.0;
  for (const auto& channel : out) {
    for (double s : channel) peak = std::max(peak, std::abs(s));
  }
  if (peak < 1e-3) throw CheckSkipped("nothing of the impulse came out with the default settings");
  // The earliest frame on any output that reaches half the peak is taken as the arrival; each
  // channel stops at its first such frame.
  std::size_t first = out[0].size();
  for (const auto& channel : out) {
    for (std::size_t f = 0; f < channel.size(); ++f) {
      if (std::abs(channel[f]) >= peak / 2) {
        first = std::min(first, f);
        break;
      }
    }
  }
  // A difference of up to two frames is allowed: with latency 64, a first half-peak frame at 164
  // gives a shift of 64 and passes, while 167 gives 67 and fails.
  const long shift = static_cast<long>(first) - static_cast<long>(at);
  require(std::abs(shift - latency) <= 2, "an impulse comes out " + std::to_string(shift) +
                                              " frames late; the reported latency is " +
                                              std::to_string(latency));
}

void realTimeSafe(Context& context) {
  if (!watchAvailable()) {
    throw CheckSkipped("only plughost on Linux counts allocations and locks");
  }
  for (const Precision precision : {Precision::single, Precision::double_}) {
    Instance instance = context.open(48000.0f, 512);
    const AEffect& e = instance.effect();
    if (!(precision == Precision::single ? hasSingle(e) : hasDouble(e))) continue;
    instance.plugin->setProcessPrecision(precision);
    const Audio in = noise(inputChannels(e), 8192, context.random());
    // Only the second run is counted; 8192 frames in blocks of 512 make the 16 calls the messages
    // name.
    process(instance, in, 512, precision);  // a first call may still set things up
    WatchCounts counts;
    process(instance, in, 512, precision, Layout::separate, &counts);
    const char* name = precision == Precision::single ? "single" : "double";
    require(counts.heapOperations == 0, std::to_string(counts.heapOperations) +
                                            " heap operations in " + name +
                                            " precision processing (16 calls of 512 frames)");
    require(counts.locks == 0, std::to_string(counts.locks) + " locks taken in " + name +
                                   " precision processing (16 calls of 512 frames)");
  }
}

}  // namespace

void addProcessingChecks(std::vector<Check>& checks) {
  checks.push_back({"processing: finite output at every rate and block size", 1, finiteEverywhere});
  checks.push_back({"processing: silence after the tail", 3, silenceAfterTheTail});
  checks.push_back({"processing: one block of N equals N blocks of 1", 1, blockSizesAgree});
  checks.push_back({"processing: single and double precision agree", 3, precisionsAgree});
  checks.push_back({"processing: in place and crossed buffers", 3, layoutsAgree});
  checks.push_back(
      {"processing: inputs left unmodified out of place", 1, inputsUnmodifiedOutOfPlace});
  checks.push_back({"processing: zero frames", 1, zeroFrames});
  checks.push_back({"processing: negative frames", 1, negativeFrames});
  checks.push_back(
      {"processing: rate change between suspend and resume", 3, rateChangeBetweenSuspendAndResume});
  checks.push_back(
      {"processing: rate and block size set again after resume", 5, rateSetAgainAfterResume});
  checks.push_back(
      {"processing: block size changed while resumed", 5, blockSizeChangedWhileResumed});
  checks.push_back({"processing: rate changed while resumed", 5, rateChangedWhileResumed});
  checks.push_back({"processing: a block larger than announced", 5, blockLargerThanAnnounced});
  checks.push_back(
      {"processing: the reported latency is what an impulse shows", 3, latencyMatchesAnImpulse});
  checks.push_back(
      {"processing: no heap allocation and no lock on the audio thread", 5, realTimeSafe});
}

}  // namespace plughost::validation
