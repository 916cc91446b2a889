// The LV2 DSP libraries through lilv, against the VST build's effect classes: blocks of 1 to
// 4096 frames with the delay controls changed between runs must give the same output bit for
// bit, and each output must be its input exactly d whole samples late.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "effects/delay_state.h"
#include "effects/dravimo.h"
#include "effects/lunivex.h"
#include "lv2/delay_ports.h"
#include "tests/lv2/lilv_host.h"

namespace {

struct Case {
  const char* name;
  bool split;  // Dravimo: input 1 feeds both outputs
  double rate;
};

std::string bundleOf(const Case& c) {
  return std::string(QLN_LV2_DIR) + (c.split ? "/dravimo.lv2" : "/lunivex.lv2");
}
std::string uriOf(const Case& c) {
  return c.split ? QLN_LV2_DRAVIMO_URI : QLN_LV2_LUNIVEX_URI;
}
std::unique_ptr<DelayEffect> vstEffect(const Case& c) {
  std::unique_ptr<DelayEffect> effect;
  if (c.split) {
    effect = std::make_unique<Dravimo>(nullptr);
  } else {
    effect = std::make_unique<Lunivex>(nullptr);
  }
  effect->setSampleRate(static_cast<float>(c.rate));
  return effect;
}

// Controls in ms, including values below one sample, the range's ends, and values a host must
// not send but may (out of range, not a number).
const float kControls[] = {0.0f,    0.02f, 2.5f,  7.0f,  10.0f,
                           3.3333f, 0.5f,  12.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                           9.99f,   1.0f};

class Lv2DspTest : public testing::TestWithParam<Case> {};

TEST_P(Lv2DspTest, RandomBlocksMatchTheVstLoopAndTheDelays) {
  const Case& c = GetParam();
  lv2test::LilvHost host(bundleOf(c), uriOf(c));
  lv2test::Lv2Instance lv2(host, c.rate);
  ASSERT_TRUE(lv2.valid());
  auto vst = vstEffect(c);
  const VstInt32 n = maxDelayForRate(static_cast<float>(c.rate));

  std::mt19937 random(static_cast<unsigned>(c.rate) + (c.split ? 1 : 0));
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  std::uniform_int_distribution<std::uint32_t> blockSize(1, lv2test::Lv2Instance::kMaxFrames);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kControls) - 1);

  std::vector<float> history[2];  // every input so far, for the delay check
  std::size_t position = 0;
  for (int block = 0; block < 60; ++block) {
    // Short blocks often, so that changes land at every kind of boundary.
    const std::uint32_t frames = block % 3 == 0 ? blockSize(random) : 1 + blockSize(random) % 64;
    float ms[2];
    for (int i = 0; i < 2; ++i) {
      ms[i] = kControls[pick(random)];
      lv2.setControl(i, ms[i]);
      vst->setParameter(i, lv2_ports::valueOfMilliseconds(ms[i], n));
    }
    std::vector<float> in[2], lv2Out[2], vstOut[2];
    for (int ch = 0; ch < 2; ++ch) {
      in[ch].resize(frames);
      for (float& x : in[ch]) x = noise(random);
      history[ch].insert(history[ch].end(), in[ch].begin(), in[ch].end());
      lv2Out[ch].assign(frames, 0.0f);
      vstOut[ch].assign(frames, 0.0f);
    }
    lv2.run(in[0].data(), in[1].data(), lv2Out[0].data(), lv2Out[1].data(), frames);
    float* ins[2] = {in[0].data(), in[1].data()};
    float* outs[2] = {vstOut[0].data(), vstOut[1].data()};
    vst->processReplacing(ins, outs, static_cast<VstInt32>(frames));

    for (int ch = 0; ch < 2; ++ch) {
      SCOPED_TRACE(testing::Message() << "block " << block << " of " << frames << " frames, output "
                                      << ch + 1 << ", control " << ms[ch] << " ms");
      ASSERT_EQ(0, std::memcmp(lv2Out[ch].data(), vstOut[ch].data(), frames * sizeof(float)));
      const VstInt32 d = delayForValue(lv2_ports::valueOfMilliseconds(ms[ch], n), n);
      const std::vector<float>& source = history[c.split ? 0 : ch];
      for (std::uint32_t f = 0; f < frames; ++f) {
        const std::size_t t = position + f;
        const float expected = t >= static_cast<std::size_t>(d) ? source[t - d] : 0.0f;
        ASSERT_EQ(expected, lv2Out[ch][f]) << "frame " << t << ", delay " << d;
      }
    }
    position += frames;
  }
}

TEST_P(Lv2DspTest, ActivateStartsFromSilence) {
  const Case& c = GetParam();
  lv2test::LilvHost host(bundleOf(c), uriOf(c));
  lv2test::Lv2Instance lv2(host, c.rate);
  ASSERT_TRUE(lv2.valid());
  lv2.setControl(0, 10.0f);
  lv2.setControl(1, 5.0f);
  std::vector<float> ones(1000, 1.0f), zeros(1000, 0.0f), out1(1000), out2(1000);
  lv2.run(ones.data(), ones.data(), out1.data(), out2.data(), 1000);
  lv2.reactivate();
  lv2.run(zeros.data(), zeros.data(), out1.data(), out2.data(), 1000);
  EXPECT_EQ(out1, zeros);
  EXPECT_EQ(out2, zeros);
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, Lv2DspTest,
    testing::Values(Case{"Lunivex44100", false, 44100.0}, Case{"Lunivex48000", false, 48000.0},
                    Case{"Lunivex96000", false, 96000.0}, Case{"Dravimo44100", true, 44100.0},
                    Case{"Dravimo96000", true, 96000.0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
