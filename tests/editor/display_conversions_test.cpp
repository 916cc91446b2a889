// The delay editor's texts and typed values at the rates users meet, including the counts that
// must agree with the audio and the rates below 100 Hz.
#include "editor/display_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/delay_state.h"

namespace {

struct Rate {
  float hz;
  std::int32_t maxDelay;
};

class ConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRate = gSampleRate.load();
    savedMax = gMaxDelaySamples.load();
  }
  void TearDown() override {
    gSampleRate.store(savedRate);
    gMaxDelaySamples.store(savedMax);
  }
  static void setRate(float hz) {
    gSampleRate.store(hz);
    gMaxDelaySamples.store(maxDelayForRate(hz));
  }
  float savedRate = 0.0f;
  std::int32_t savedMax = 0;
};

std::string text(void (*format)(float, char*), float value) {
  char buffer[256] = {};
  format(value, buffer);
  return buffer;
}

std::string line(void (*format)(std::int32_t, char*), std::int32_t samples) {
  char buffer[256] = {};
  format(samples, buffer);
  return buffer;
}

// The rates the tables run at, with their maximum delays.
const Rate kRates[] = {
    {22050.0f, 220}, {44100.0f, 441}, {48000.0f, 480}, {96000.0f, 960}, {192000.0f, 1920}};

// The fields show the delay the audio has: whole samples, and those samples in milliseconds
// (174 samples at 44.1 kHz are 3.95 ms, not the 4.0 of the value's nominal time).
TEST_F(ConversionsTest, FieldTexts) {
  setRate(44100.0f);
  struct Case {
    float value;
    const char* ms;
    const char* samples;
  };
  const Case cases[] = {
      {0.0f, "0.0", "0"},   {0.25f, "2.5", "110"},       {0.5f, "5.0", "220"},
      {0.7f, "7.0", "308"}, {0.999f, "10.0", "440"},     {1.0f, "10.0", "441"},
      {1e-30f, "0.0", "0"}, {-0.5f, "0.0", "0"},         {174.5f / 441.0f, "3.9", "174"},
      {0.002f, "0.0", "0"}, {1.5f / 441.0f, "0.0", "1"}, {4.5f / 441.0f, "0.1", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(text(formatMilliseconds, c.value), c.ms);
    EXPECT_EQ(text(formatSamples, c.value), c.samples);
  }
  setRate(22050.0f);
  EXPECT_EQ(text(formatMilliseconds, 0.7f), "6.9");  // 153 samples
}

// A typed time gives the whole samples it truncates to, from the typed decimal itself.
TEST_F(ConversionsTest, TypedMilliseconds) {
  struct Case {
    float hz;
    const char* typed;
    std::int32_t samples;
  };
  const Case cases[] = {
      {44100.0f, "5", 220},       {44100.0f, "2.5", 110},  {44100.0f, "12", 441},
      {44100.0f, "-3", 0},        {44100.0f, "abc", 0},    {44100.0f, "", 0},
      {44100.0f, "  7.5ms", 330}, {44100.0f, "10", 441},   {44100.0f, "1e9", 441},
      {44100.0f, "nan", 0},       {48000.0f, "10", 480},   {48000.0f, "7", 336},
      {48000.0f, "0.35", 16},     {22050.0f, "10", 220},   {22050.0f, "5", 110},
      {96000.0f, "3.3", 316},     {192000.0f, "0.005", 0}, {192000.0f, "9.99", 1918},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.hz));
    setRate(c.hz);
    const float value = parseMilliseconds(c.typed);
    EXPECT_EQ(value, valueForDelay(c.samples, gMaxDelaySamples.load()));
    EXPECT_EQ(delayInSamples(value), c.samples);
  }
}

// Every time typed with two decimals, at every rate, against the count worked out in whole
// numbers: no typed time loses a sample to binary rounding.
TEST_F(ConversionsTest, EveryTypedHundredthOfAMillisecond) {
  for (const Rate rate : kRates) {
    SCOPED_TRACE(rate.hz);
    setRate(rate.hz);
    const auto hz = static_cast<std::int64_t>(rate.hz);
    for (std::int64_t hundredths = 0; hundredths <= 1000; ++hundredths) {
      char typed[32];
      std::snprintf(typed, sizeof typed, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                    static_cast<long long>(hundredths % 100));
      const std::int64_t expected = std::min<std::int64_t>(hundredths * hz / 100000, rate.maxDelay);
      ASSERT_EQ(delayInSamples(parseMilliseconds(typed)), expected) << "typed " << typed;
    }
  }
}

TEST_F(ConversionsTest, TypedSamples) {
  setRate(44100.0f);
  EXPECT_EQ(parseSamples("500"), 1.0f);
  EXPECT_EQ(parseSamples("441"), 1.0f);
  EXPECT_EQ(parseSamples("-4"), 0.0f);
  EXPECT_EQ(parseSamples("x12"), 0.0f);
  EXPECT_EQ(parseSamples("0"), 0.0f);
  EXPECT_FLOAT_EQ(parseSamples("110"), 110.5f / 441.0f);
  EXPECT_FLOAT_EQ(parseSamples("110.9"), 110.5f / 441.0f);
  const std::string longText(255, '9');
  EXPECT_EQ(parseSamples(longText.c_str()), 1.0f);
  setRate(22050.0f);
  EXPECT_EQ(parseSamples("220"), 1.0f);
}

// Every whole count typed shows and delays by exactly that count, at every rate, and keeps it
// through what hosts do to a saved value: 6 significant digits (one host saves "%g"), 7, and a
// single-precision float read back from text.
TEST_F(ConversionsTest, EveryTypedWholeCountSurvivesTheHostsRounding) {
  for (const Rate rate : kRates) {
    SCOPED_TRACE(rate.hz);
    setRate(rate.hz);
    for (std::int32_t count = 0; count <= rate.maxDelay; ++count) {
      const float value = parseSamples(std::to_string(count).c_str());
      ASSERT_EQ(delayForValue(value, rate.maxDelay), count) << "typed " << count;
      ASSERT_EQ(text(formatSamples, value), std::to_string(count)) << "typed " << count;
      for (const char* format : {"%g", "%.7g", "%.9g"}) {
        char saved[64];
        std::snprintf(saved, sizeof saved, format, static_cast<double>(value));
        ASSERT_EQ(delayForValue(static_cast<float>(std::strtod(saved, nullptr)), rate.maxDelay),
                  count)
            << "typed " << count << ", saved as " << saved;
        ASSERT_EQ(delayForValue(std::strtof(saved, nullptr), rate.maxDelay), count)
            << "typed " << count << ", read back as a float from " << saved;
      }
    }
  }
}

// Rates below 100 Hz leave no delay at all: nothing divides by zero and everything is finite.
TEST_F(ConversionsTest, NoDelayBelow100Hz) {
  setRate(50.0f);
  ASSERT_EQ(gMaxDelaySamples.load(), 0);
  EXPECT_EQ(parseMilliseconds("5"), 0.0f);
  EXPECT_EQ(parseSamples("5"), 0.0f);
  EXPECT_EQ(text(formatSamples, 0.7f), "0");
  EXPECT_EQ(text(formatMilliseconds, 0.7f), "0.0");
  EXPECT_EQ(line(formatPreDelayLine, delayInSamples(0.25f)), "Pre-Delay, ms(sam): 0.00(0)");
  setRate(0.0f);
  EXPECT_EQ(line(formatDistanceLine, 3), "Distance, cm(inch): 0.0(0.0)");
}

// The readout's times and distance are those of the whole-sample delays.
TEST_F(ConversionsTest, ReadoutLines) {
  setRate(44100.0f);
  EXPECT_EQ(text(formatSampleRateLine, 44100.0f), "Sample Rate, Hz: 44100");
  EXPECT_EQ(text(formatSampleRateLine, 48000.0f), "Sample Rate, Hz: 48000");
  struct Case {
    float hz;
    void (*format)(std::int32_t, char*);
    std::int32_t samples;
    const char* shows;
  };
  const Case cases[] = {
      // Parameters 0.25 and 0.7 at 44.1 kHz: delays of 110 and 308 samples.
      {44100.0f, formatPreDelayLine, 110, "Pre-Delay, ms(sam): 2.49(110)"},
      {44100.0f, formatChannelShiftLine, 198, "Ch. Shift, ms(sam): 4.49(198)"},
      {44100.0f, formatDistanceLine, 198, "Distance, cm(inch): 154.1(60.7)"},
      // Equal delays, one sample apart, and one channel at 0 with the other at the longest.
      {44100.0f, formatChannelShiftLine, 0, "Ch. Shift, ms(sam): 0.00(0)"},
      {44100.0f, formatDistanceLine, 0, "Distance, cm(inch): 0.0(0.0)"},
      {44100.0f, formatChannelShiftLine, 1, "Ch. Shift, ms(sam): 0.02(1)"},
      {44100.0f, formatDistanceLine, 1, "Distance, cm(inch): 0.8(0.3)"},
      {44100.0f, formatPreDelayLine, 0, "Pre-Delay, ms(sam): 0.00(0)"},
      {44100.0f, formatChannelShiftLine, 441, "Ch. Shift, ms(sam): 10.00(441)"},
      {44100.0f, formatDistanceLine, 441, "Distance, cm(inch): 343.2(135.1)"},
      {48000.0f, formatChannelShiftLine, 215, "Ch. Shift, ms(sam): 4.48(215)"},
      {48000.0f, formatDistanceLine, 480, "Distance, cm(inch): 343.2(135.1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    setRate(c.hz);
    EXPECT_EQ(line(c.format, c.samples), c.shows);
  }
}

}  // namespace
