// The delay editor's texts and typed-value conversions.
#include "editor/display_conversions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "effects/delay_state.h"
#include "gui/param_display.h"

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kLongestTypedMilliseconds = 10.0;
// Sound at 343.2 m/s, in centimetres and inches per second.
constexpr double kCentimetresPerSecond = 34320.0;
constexpr double kInchesPerSecond = 34320.0 / 2.54;

// Every callback writes into a buffer of the toolkit's text size.
constexpr std::size_t kTextSize = QGUI::kTextBufferSize;

std::int32_t maxDelay() {
  return gMaxDelaySamples.load(std::memory_order_relaxed);
}

// A whole-sample count in seconds at the current rate; 0 while there is no rate.
double seconds(std::int32_t samples) {
  const double rate = gSampleRate.load(std::memory_order_relaxed);
  return rate > 0.0 ? samples / rate : 0.0;
}

double milliseconds(std::int32_t samples) {
  return seconds(samples) * kMillisecondsPerSecond;
}

// The number at the start of a typed text, as a C text-to-number conversion reads it (0 where
// the text begins with none), in double precision so that a typed decimal keeps its digits.
double typedNumber(const char* text) {
  return std::strtod(text, nullptr);
}

// The whole samples in x, where x carries the rounding error of a decimal read in binary: a
// product within a few units in the last place of a whole count is that count.
std::int32_t wholeSamples(double x, std::int32_t limit) {
  if (!(x > 0.0)) return 0;
  if (x >= limit) return limit;
  const double nearest = std::nearbyint(x);
  if (std::fabs(x - nearest) <= 1e-9 * (nearest > 1.0 ? nearest : 1.0)) {
    return static_cast<std::int32_t>(nearest);
  }
  return static_cast<std::int32_t>(std::floor(x));
}

}  // namespace

std::int32_t delayInSamples(float value) {
  return delayForValue(value, maxDelay());
}

void formatMilliseconds(float value, char* text) {
  std::snprintf(text, kTextSize, "%.1f", milliseconds(delayInSamples(value)));
}

void formatSamples(float value, char* text) {
  std::snprintf(text, kTextSize, "%.0f", static_cast<double>(delayInSamples(value)));
}

float parseMilliseconds(const char* text) {
  const std::int32_t n = maxDelay();
  if (n <= 0) return 0.0f;
  double ms = typedNumber(text);
  if (!(ms >= 0.0)) return 0.0f;  // negative or not a number
  if (ms > kLongestTypedMilliseconds) ms = kLongestTypedMilliseconds;
  const double rate = gSampleRate.load(std::memory_order_relaxed);
  return valueForDelay(wholeSamples(ms * rate / kMillisecondsPerSecond, n), n);
}

float parseSamples(const char* text) {
  const std::int32_t n = maxDelay();
  if (n <= 0) return 0.0f;
  return valueForDelay(wholeSamples(typedNumber(text), n), n);
}

void formatSampleRateLine(float value, char* text) {
  std::snprintf(text, kTextSize, "Sample Rate, Hz: %.0f", static_cast<double>(value));
}

void formatPreDelayLine(std::int32_t samples, char* text) {
  std::snprintf(text, kTextSize, "Pre-Delay, ms(sam): %.2f(%.0f)", milliseconds(samples),
                static_cast<double>(samples));
}

void formatChannelShiftLine(std::int32_t samples, char* text) {
  std::snprintf(text, kTextSize, "Ch. Shift, ms(sam): %.2f(%.0f)", milliseconds(samples),
                static_cast<double>(samples));
}

void formatDistanceLine(std::int32_t samples, char* text) {
  std::snprintf(text, kTextSize, "Distance, cm(inch): %.1f(%.1f)",
                seconds(samples) * kCentimetresPerSecond, seconds(samples) * kInchesPerSecond);
}
