// The sample count each effect shows for a parameter is the delay its audio has: for a table of
// rates and values, the host's display text equals the delay measured from an impulse, in both
// effects and both precisions. Values below one sample give no delay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "delay_test_support.h"

using namespace delaytest;

namespace {

// Where the impulse came out, or -1 when it did not within the signal.
long impulseAt(const std::vector<double>& y) {
  for (std::size_t t = 0; t < y.size(); ++t) {
    if (y[t] != 0.0) return y[t] == 1.0 ? static_cast<long>(t) : -2;
  }
  return -1;
}

std::string display(DelayEffect& effect, VstInt32 index) {
  char text[kVstMaxParamStrLen + 1] = {};
  effect.dispatcher(effGetParamDisplay, index, 0, text, 0.0f);
  return text;
}

using DisplayParam = std::tuple<Kind, Precision, float>;
class DisplayedDelayTest : public ::testing::TestWithParam<DisplayParam> {};

TEST_P(DisplayedDelayTest, DisplayedCountIsTheMeasuredDelay) {
  const auto [kind, precision, rate] = GetParam();
  auto effect = makeEffect(kind);
  effect->setSampleRate(rate);
  const VstInt32 n = effect->lineLength();
  ASSERT_GT(n, 0);

  struct ValueCase {
    const char* name;
    float value;
    long expected;  // the delay the value stands for, trunc(value x n)
  };
  const float reciprocal = 1.0f / static_cast<float>(n);
  const ValueCase cases[] = {
      {"zero", 0.0f, 0},
      {"just above zero", std::nextafter(0.0f, 1.0f), 0},
      {"one sample's worth", reciprocal,
       static_cast<long>(static_cast<double>(reciprocal) * n)},  // 0 or 1, as the float rounds
      {"quarter", 0.25f, static_cast<long>(0.25 * n)},
      {"0.7", 0.7f, static_cast<long>(static_cast<double>(0.7f) * n)},
      {"0.999", 0.999f, static_cast<long>(static_cast<double>(0.999f) * n)},
      {"one", 1.0f, n},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    effect->setSampleRate(rate);  // silent lines for every case
    effect->setParameter(0, c.value);
    // Channel 2 at the same value through the record, as a host automates it.
    effect->getEffectRecord()->setParameter(effect->getEffectRecord(), 1, c.value);

    Stereo in;
    in.ch1.assign(static_cast<std::size_t>(n) + 20, 0.0);
    in.ch2 = in.ch1;
    in.ch1[0] = 1.0;
    in.ch2[0] = 1.0;
    const Stereo out = runBlocks(*effect, in, precision, {64});

    EXPECT_EQ(impulseAt(out.ch1), c.expected);
    EXPECT_EQ(impulseAt(out.ch2), c.expected);
    EXPECT_EQ(display(*effect, 0), std::to_string(impulseAt(out.ch1)));
    EXPECT_EQ(display(*effect, 1), std::to_string(impulseAt(out.ch2)));
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, DisplayedDelayTest,
                         ::testing::Combine(::testing::Values(Kind::Lunivex, Kind::Dravimo),
                                            ::testing::Values(Precision::Single, Precision::Double),
                                            ::testing::Values(44100.0f, 48000.0f, 22050.0f,
                                                              96000.0f)),
                         [](const ::testing::TestParamInfo<DisplayParam>& info) {
                           return std::string(kindName(std::get<0>(info.param))) +
                                  precisionName(std::get<1>(info.param)) +
                                  std::to_string(static_cast<int>(std::get<2>(info.param)));
                         });

// The figures a user reads at 44100 Hz (441 samples): 0.7 shows and delays 308, not 309.
TEST(DisplayedDelay, FiguresAt44100) {
  for (Kind kind : {Kind::Lunivex, Kind::Dravimo}) {
    SCOPED_TRACE(kindName(kind));
    auto effect = makeEffect(kind);
    effect->setParameter(0, 0.7f);
    effect->setParameter(1, 0.999f);
    EXPECT_EQ(display(*effect, 0), "308");
    EXPECT_EQ(display(*effect, 1), "440");
  }
}

}  // namespace
