// The delay editor's texts: a normalised delay (0..1, one effect parameter) shown as
// milliseconds or samples, typed text turned back into a normalised delay, and the four lines of
// the readout. They read the library-wide gSampleRate and gMaxDelaySamples.
//
// Sample counts shown are the delays the audio has, trunc(value x gMaxDelaySamples), the count
// the effect's loop delays by; milliseconds are the nominal value x 10.
#pragma once

#include <cstdint>

// Value-to-text callbacks of the fields; text: at least 256 bytes.
void formatMilliseconds(float value, char* text);  // "%.1f" of value x 10
void formatSamples(float value, char* text);       // "%.0f" of the delay in whole samples

// Typed text to a normalised delay. Text that does not begin with a number gives 0; so does any
// text while the maximum delay is 0 samples (rates below 100 Hz).
// Milliseconds: below 0 gives 0, above 10 counts as 10; the result is the typed time in samples
// over the maximum delay, which may lie a little above 1 at rates that are not multiples of
// 100 Hz.
float parseMilliseconds(const char* text);
// Samples: below 0 gives 0, above the maximum gives 1; a whole count c gives the smallest value
// whose delay is c samples, so that the field then shows c and the audio is delayed by c.
float parseSamples(const char* text);

// The readout lines; value: the sample rate for the first, a normalised delay for the others;
// samples: the delay in whole samples that the line names (the pre-delay is the smaller of the
// two channels' delays, the shift the difference between them).
void formatSampleRateLine(float value, char* text);
void formatPreDelayLine(float value, std::int32_t samples, char* text);
void formatChannelShiftLine(float value, std::int32_t samples, char* text);
void formatDistanceLine(float value, char* text);

// The delay in whole samples that a normalised value gives at the current maximum delay.
std::int32_t delayInSamples(float value);
