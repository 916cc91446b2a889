// Audio through an instance for the validator's checks: test signals, block-by-block runs in
// either precision and buffer layout, and the checks on what comes out.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/validate/audio_thread_watch.h"
#include "host/validate/check.h"

namespace plughost::validation {

using Audio = std::vector<std::vector<double>>;  // channels of samples

enum class Layout { separate, inPlace, crossed };

// `channels` channels of white noise in -0.5..0.5, exact in float.
Audio noise(int channels, std::size_t frames, std::mt19937& random);
Audio silence(int channels, std::size_t frames);
// A single sample of 0.5 at `at` on every channel.
Audio impulse(int channels, std::size_t frames, std::size_t at);

// The precision the plug-in processes in, single where it has both; skips the check without a
// replacing process entry.
Precision replacingPrecision(const AEffect& e);

// Channels the host gives the plug-in: at least two each way, as many plug-ins assume.
int inputChannels(const AEffect& e);
int outputChannels(const AEffect& e);

// Resumes the instance if needed and runs `input` (inputChannels channels) through it in
// blocks of `block` frames; answers outputChannels channels. Buffers are never shared with the
// input unless the layout asks.
// With `watch`, adds what the plug-in's process calls (and nothing else) did on this thread.
Audio process(Instance& instance, const Audio& input, VstInt32 block, Precision precision,
              Layout layout = Layout::separate, WatchCounts* watch = nullptr);

// Like process, in blocks of lengths[0], lengths[1], ... (repeated from the first when they run
// out), calling `beforeBlock` with the first frame of each block before it is processed.
Audio processInBlocks(Instance& instance, const Audio& input,
                      const std::vector<std::size_t>& lengths, Precision precision,
                      const std::function<void(std::size_t)>& beforeBlock = {});

// Fails with the place of the first sample that is not a number or infinite.
void requireFinite(const Audio& audio, const std::string& what);
// Fails with the place of the first sample that is not a number, infinite or subnormal.
// Subnormal: below the smallest normal number of the precision the samples were made in.
void requireFiniteAndNormal(const Audio& audio, Precision precision, const std::string& what);
// The first frame at which `a` and `b` differ by more than `tolerance`, or -1.
long firstDifference(const Audio& a, const Audio& b, double tolerance);

}  // namespace plughost::validation
