// The delay editor's texts and typed values at the rates users meet, including the counts that
// must agree with the audio and the rates below 100 Hz.
#include "editor/display_conversions.h"

#include <gtest/gtest.h>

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

std::string line(void (*format)(float, std::int32_t, char*), float value, std::int32_t samples) {
  char buffer[256] = {};
  format(value, samples, buffer);
  return buffer;
}

TEST_F(ConversionsTest, FieldTexts) {
  setRate(44100.0f);
  struct Case {
    float value;
    const char* ms;
    const char* samples;
  };
  const Case cases[] = {
      {0.0f, "0.0", "0"},      {0.25f, "2.5", "110"}, {0.5f, "5.0", "220"}, {0.7f, "7.0", "308"},
      {0.999f, "10.0", "440"}, {1.0f, "10.0", "441"}, {1e-30f, "0.0", "0"}, {-0.5f, "-5.0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(text(formatMilliseconds, c.value), c.ms);
    EXPECT_EQ(text(formatSamples, c.value), c.samples);
  }
}

TEST_F(ConversionsTest, TypedMilliseconds) {
  struct Case {
    float hz;
    const char* typed;
    float expected;
  };
  const Case cases[] = {
      {44100.0f, "5", 0.5f},
      {44100.0f, "2.5", 0.25f},
      {44100.0f, "12", 1.0f},
      {44100.0f, "-3", 0.0f},
      {44100.0f, "abc", 0.0f},
      {44100.0f, "", 0.0f},
      {44100.0f, "  7.5ms", 0.75f},
      {48000.0f, "10", 1.0f},
      {22050.0f, "10", static_cast<float>(0.01f * 22050.0 / 220.0)},  // 1.0022727: above 1
      {22050.0f, "5", static_cast<float>(0.005f * 22050.0 / 220.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.hz));
    setRate(c.hz);
    EXPECT_FLOAT_EQ(parseMilliseconds(c.typed), c.expected);
  }
}

TEST_F(ConversionsTest, TypedSamples) {
  setRate(44100.0f);
  EXPECT_EQ(parseSamples("500"), 1.0f);
  EXPECT_EQ(parseSamples("441"), 1.0f);
  EXPECT_EQ(parseSamples("-4"), 0.0f);
  EXPECT_EQ(parseSamples("x12"), 0.0f);
  EXPECT_FLOAT_EQ(parseSamples("110"), 110.0f / 441.0f);
  const std::string longText(255, '9');
  EXPECT_EQ(parseSamples(longText.c_str()), 1.0f);
  setRate(22050.0f);
  EXPECT_EQ(parseSamples("220"), 1.0f);
}

// Every whole count typed shows and delays by exactly that count, at every rate, even where
// count / n rounds below the count in single precision.
TEST_F(ConversionsTest, EveryTypedWholeCountIsTheDelay) {
  for (const Rate rate : {Rate{44100.0f, 441}, Rate{48000.0f, 480}, Rate{22050.0f, 220},
                          Rate{96000.0f, 960}, Rate{100.0f, 1}}) {
    SCOPED_TRACE(rate.hz);
    setRate(rate.hz);
    for (std::int32_t count = 0; count <= rate.maxDelay; ++count) {
      const float value = parseSamples(std::to_string(count).c_str());
      ASSERT_EQ(delayForValue(value, rate.maxDelay), count) << "typed " << count;
      ASSERT_EQ(text(formatSamples, value), std::to_string(count)) << "typed " << count;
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
  EXPECT_EQ(line(formatPreDelayLine, 0.25f, delayInSamples(0.25f)), "Pre-Delay, ms(sam): 2.50(0)");
}

TEST_F(ConversionsTest, ReadoutLines) {
  setRate(44100.0f);
  EXPECT_EQ(text(formatSampleRateLine, 44100.0f), "Sample Rate, Hz: 44100");
  EXPECT_EQ(text(formatSampleRateLine, 48000.0f), "Sample Rate, Hz: 48000");
  // Parameters 0.25 and 0.7: delays of 110 and 308 samples.
  EXPECT_EQ(line(formatPreDelayLine, 0.25f, 110), "Pre-Delay, ms(sam): 2.50(110)");
  EXPECT_EQ(line(formatChannelShiftLine, 0.7f - 0.25f, 198), "Ch. Shift, ms(sam): 4.50(198)");
  EXPECT_EQ(text(formatDistanceLine, 0.7f - 0.25f), "Distance, cm(inch): 154.4(60.8)");
  // Equal delays, and one channel at 0 with the other at 1.
  EXPECT_EQ(line(formatChannelShiftLine, 0.0f, 0), "Ch. Shift, ms(sam): 0.00(0)");
  EXPECT_EQ(text(formatDistanceLine, 0.0f), "Distance, cm(inch): 0.0(0.0)");
  EXPECT_EQ(line(formatPreDelayLine, 0.0f, 0), "Pre-Delay, ms(sam): 0.00(0)");
  EXPECT_EQ(line(formatChannelShiftLine, 1.0f, 441), "Ch. Shift, ms(sam): 10.00(441)");
  EXPECT_EQ(text(formatDistanceLine, 1.0f), "Distance, cm(inch): 343.2(135.1)");
}

}  // namespace
