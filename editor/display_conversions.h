// The delay editor's texts: a normalised delay (0..1, one effect parameter) shown as
// milliseconds or samples, typed text turned back into a normalised delay, and the four lines of
// the readout. They read the library-wide gSampleRate and gMaxDelaySamples.
//
// Every number shown comes from the delays the audio has, d = trunc(value x gMaxDelaySamples)
// whole samples: sample counts are d, milliseconds are d / rate, and the distance is the one
// sound travels in the shift between the channels' delays. A value between two whole samples
// thus shows the delay that is heard, not the nominal value x 10 ms.
#pragma once

#include <cstdint>

// Value-to-text callbacks of the fields; text: at least 256 bytes.
void formatMilliseconds(float value, char* text);  // "%.1f" of the delay in ms
void formatSamples(float value, char* text);       // "%.0f" of the delay in whole samples

// Typed text to a normalised delay. Both give the value that stores a whole-sample count the
// middle of its range (valueForDelay), so that a host's rounding of the saved value keeps the
// count. Text that does not begin with a number gives 0; so does any text while the maximum
// delay is 0 samples (rates below 100 Hz).
// Milliseconds: below 0 gives 0, above 10 counts as 10; the count is the typed time in samples
// truncated, formed from the typed decimal without single-precision error (7 ms at 48 kHz is
// 336 samples), at most the maximum delay.
float parseMilliseconds(const char* text);
// Samples: below 0 gives 0, above the maximum gives 1; a fraction is truncated to the whole count
// the audio can have.
float parseSamples(const char* text);

// The readout lines. The sample rate line takes the rate; the others take whole-sample counts:
// the pre-delay (the smaller of the two channels' delays) and the shift (their difference).
void formatSampleRateLine(float value, char* text);
void formatPreDelayLine(std::int32_t samples, char* text);
void formatChannelShiftLine(std::int32_t samples, char* text);
void formatDistanceLine(std::int32_t samples, char* text);

// The delay in whole samples that a normalised value gives at the current maximum delay.
std::int32_t delayInSamples(float value);
