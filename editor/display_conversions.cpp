// The delay editor's texts and typed-value conversions.
#include "editor/display_conversions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "effects/delay_state.h"
#include "gui/param_display.h"

namespace {

constexpr float kMillisecondsPerUnit = 10.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kLongestTypedSeconds = 0.01f;
constexpr float kCentimetresPerUnit = 343.2f;
constexpr float kInchesPerUnit = 135.1181f;

// Every callback writes into a buffer of the toolkit's text size.
constexpr std::size_t kTextSize = QGUI::kTextBufferSize;

std::int32_t maxDelay() {
  return gMaxDelaySamples.load(std::memory_order_relaxed);
}

// The numbers shown are formed in double precision from the single-precision value and constant.
double times(float value, float constant) {
  return static_cast<double>(value) * static_cast<double>(constant);
}

}  // namespace

std::int32_t delayInSamples(float value) {
  return delayForValue(value, maxDelay());
}

void formatMilliseconds(float value, char* text) {
  std::snprintf(text, kTextSize, "%.1f", times(value, kMillisecondsPerUnit));
}

void formatSamples(float value, char* text) {
  std::snprintf(text, kTextSize, "%.0f", static_cast<double>(delayInSamples(value)));
}

float parseMilliseconds(const char* text) {
  const std::int32_t n = maxDelay();
  if (n <= 0) return 0.0f;
  const float x = static_cast<float>(std::atof(text));
  float seconds = 0.0f;  // also for not-a-number
  if (x > kMillisecondsPerUnit) {
    seconds = kLongestTypedSeconds;
  } else if (x >= 0.0f) {
    seconds = x / kMillisecondsPerSecond;
  }
  return static_cast<float>(static_cast<double>(seconds) *
                            gSampleRate.load(std::memory_order_relaxed) / n);
}

float parseSamples(const char* text) {
  const std::int32_t n = maxDelay();
  if (n <= 0) return 0.0f;
  const float x = static_cast<float>(std::atof(text));
  if (!(x >= 0.0f)) return 0.0f;  // negative or not a number
  if (x > static_cast<float>(n)) return 1.0f;
  // count / n rounded to single precision can fall just below the count (3 / 441 gives a delay
  // of 2): take the next float up, so that the typed whole count is the delay.
  // Rounded to single precision through memory: on 32-bit x86 the quotient may otherwise stay
  // in an 80-bit register, and the check below would look at a value the effect never gets.
  volatile float quotient = x / static_cast<float>(n);
  float value = quotient;
  const double wanted = std::floor(static_cast<double>(x));
  while (std::floor(static_cast<double>(value) * n) < wanted) value = std::nextafter(value, 2.0f);
  return value;
}

void formatSampleRateLine(float value, char* text) {
  std::snprintf(text, kTextSize, "Sample Rate, Hz: %.0f", static_cast<double>(value));
}

void formatPreDelayLine(float value, std::int32_t samples, char* text) {
  std::snprintf(text, kTextSize, "Pre-Delay, ms(sam): %.2f(%.0f)",
                times(value, kMillisecondsPerUnit), static_cast<double>(samples));
}

void formatChannelShiftLine(float value, std::int32_t samples, char* text) {
  std::snprintf(text, kTextSize, "Ch. Shift, ms(sam): %.2f(%.0f)",
                times(value, kMillisecondsPerUnit), static_cast<double>(samples));
}

void formatDistanceLine(float value, char* text) {
  std::snprintf(text, kTextSize, "Distance, cm(inch): %.1f(%.1f)",
                times(value, kCentimetresPerUnit), times(value, kInchesPerUnit));
}
