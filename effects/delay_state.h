// The library-wide delay values shared by every delay effect instance of one plug-in library and
// by its editor: the maximum delay in samples and the last sample rate given to any instance.
// Also the rule that turns a host's sample rate into a line length.
#pragma once

#include <atomic>

#include "shell/aeffect.h"

// Samples: trunc(gSampleRate / 100), also the length of delay lines allocated since it was last
// set; 0 until the first instance is constructed. Written on the user-interface thread by any
// instance's constructor or setSampleRate; read anywhere with relaxed loads. An instance's own
// lines keep the length they were allocated with (DelayEffect::lineLength).
extern std::atomic<VstInt32> gMaxDelaySamples;

// Hz: the rate most recently given to any instance (44100 from every constructor), after
// sanitizeSampleRate. Written and read like gMaxDelaySamples.
extern std::atomic<float> gSampleRate;

// The highest rate lines are sized for; hosts asking for more get lines for this rate, so a
// garbage rate cannot turn into a huge allocation.
inline constexpr float kMaxSampleRate = 768000.0f;

// Not-a-number, zero and negative rates become 0 (lines of length 0: audio passes through);
// rates above kMaxSampleRate, infinity included, become kMaxSampleRate.
inline float sanitizeSampleRate(float rate) {
  if (!(rate > 0.0f)) return 0.0f;
  return rate < kMaxSampleRate ? rate : kMaxSampleRate;
}

// The delay in whole samples that a parameter value gives on lines of `length` samples:
// trunc(value x length), the product exact in double precision; 0..length for values in 0..1.
// 0 means no delay (every value below 1/length, not only 0 itself); length is the longest delay.
// Not-a-number and values at or below 0 give 0. The one rule for the loops, the host's display
// and the editor's sample counts.
inline VstInt32 delayForValue(float value, VstInt32 length) {
  const double product = static_cast<double>(value) * length;
  if (!(product > 0.0)) return 0;
  return product < 2147483647.0 ? static_cast<VstInt32>(product) : 2147483647;
}

// The parameter value that stores a delay of `count` whole samples on lines of `length`: the
// middle of the values whose delay is count, (count + 0.5) / length, so that a host that saves the
// value with 6 significant digits, as a float or through its text gives count back. 0 for counts
// at or below 0 (0 survives every rounding) and 1 for counts at or above length.
inline float valueForDelay(VstInt32 count, VstInt32 length) {
  if (count <= 0 || length <= 0) return 0.0f;
  if (count >= length) return 1.0f;
  return static_cast<float>((static_cast<double>(count) + 0.5) / length);
}

// The maximum delay for a rate, in samples: 10 ms truncated towards zero (441 at 44100 Hz,
// 0 below 100 Hz). rate: as returned by sanitizeSampleRate.
inline VstInt32 maxDelayForRate(float rate) {
  return static_cast<VstInt32>(static_cast<double>(rate) / 100.0);
}
