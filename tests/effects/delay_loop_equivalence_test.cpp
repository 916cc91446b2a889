// The run-based frame loop against a plain frame-by-frame loop, bit for bit: what each output
// sample must be is defined by the plain loop below (read the line before writing it, d = 0
// means no delay, d = n the longest delay, every frame's delays loaded once and in order).
//
// Two levels: the loop itself with a scripted source of delays that may change at any frame
// (which a concurrent setParameter can do but a test cannot time), and the effects through
// their entries with random block sizes, parameter and rate changes, precision switches and
// buffer layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "delay_test_support.h"
#include "effects/delay_loop.h"
#include "effects/delay_state.h"

namespace delaytest {
namespace {

using delay_loop::firstOf;
using delay_loop::makePair;
using delay_loop::secondOf;

// The loop as written frame by frame; answers the write position after the block.
template <class Sample>
VstInt32 plainLoop(const std::vector<std::uint64_t>& pairs, double* line1, double* line2,
                   VstInt32 n, VstInt32 w, const Sample* in1, const Sample* in2, Sample* out1,
                   Sample* out2, VstInt32 frames) {
  for (VstInt32 i = 0; i < frames; ++i) {
    const VstInt32 d1 = firstOf(pairs[static_cast<std::size_t>(i)]);
    const VstInt32 d2 = secondOf(pairs[static_cast<std::size_t>(i)]);
    const Sample x1 = in1[i];
    const Sample x2 = in2[i];
    Sample y1 = x1;
    Sample y2 = x2;
    if (d1 != 0) y1 = static_cast<Sample>(line1[(w - d1 + n) % n]);
    if (d2 != 0) y2 = static_cast<Sample>(line2[(w - d2 + n) % n]);
    line1[w] = x1;
    line2[w] = x2;
    out1[i] = y1;
    out2[i] = y2;
    w = (w + 1) % n;
  }
  return w;
}

// Hands out a scripted delay pair per frame and counts the loads.
struct ScriptedPairs {
  const std::vector<std::uint64_t>* pairs;
  std::size_t loads = 0;
  std::uint64_t load() {
    const std::uint64_t pair = (*pairs)[loads < pairs->size() ? loads : pairs->size() - 1];
    ++loads;
    return pair;
  }
};

enum class Buffers { separate, inPlace, crossed, oneInput, sameOutput, inPlaceOneInput };

const char* buffersName(Buffers b) {
  switch (b) {
    case Buffers::separate:
      return "separate";
    case Buffers::inPlace:
      return "in place";
    case Buffers::crossed:
      return "crossed";
    case Buffers::oneInput:
      return "one input for both lines";
    case Buffers::sameOutput:
      return "one buffer for both outputs";
    case Buffers::inPlaceOneInput:
      return "one input, output 2 in place";
  }
  return "?";
}

// The four channel pointers of a layout over two input and two output buffers.
template <class Sample>
struct Routing {
  Sample* in1;
  Sample* in2;
  Sample* out1;
  Sample* out2;
};

template <class Sample>
Routing<Sample> route(Buffers b, std::vector<Sample>& a, std::vector<Sample>& c,
                      std::vector<Sample>& o1, std::vector<Sample>& o2) {
  switch (b) {
    case Buffers::separate:
      return {a.data(), c.data(), o1.data(), o2.data()};
    case Buffers::inPlace:
      return {a.data(), c.data(), a.data(), c.data()};
    case Buffers::crossed:
      return {a.data(), c.data(), c.data(), a.data()};
    case Buffers::oneInput:
      return {a.data(), a.data(), o1.data(), o2.data()};
    case Buffers::sameOutput:
      return {a.data(), c.data(), o1.data(), o1.data()};
    case Buffers::inPlaceOneInput:
      return {a.data(), a.data(), o1.data(), a.data()};
  }
  return {a.data(), c.data(), o1.data(), o2.data()};
}

// Delay pairs for a block: steady, changing at a few random frames, or at every frame, with
// 0 and n among the values.
std::vector<std::uint64_t> scriptPairs(std::mt19937& rng, VstInt32 n, VstInt32 frames) {
  auto delay = [&] {
    switch (rng() % 4) {
      case 0:
        return VstInt32{0};
      case 1:
        return n;
      default:
        return static_cast<VstInt32>(rng() % static_cast<std::uint32_t>(n + 1));
    }
  };
  std::vector<std::uint64_t> pairs(static_cast<std::size_t>(frames));
  const unsigned style = rng() % 3;
  std::uint64_t pair = makePair(delay(), delay());
  for (auto& p : pairs) {
    if (style == 2 || (style == 1 && rng() % 97 == 0)) pair = makePair(delay(), delay());
    p = pair;
  }
  return pairs;
}

template <class Sample>
void compareOnRandomBlocks(std::uint32_t seed) {
  std::mt19937 rng(seed);
  const VstInt32 lengths[] = {1, 2, 3, 7, 80, 256, 257, 441, 480, 960, 4410};
  for (int trial = 0; trial < 60; ++trial) {
    const VstInt32 n = lengths[rng() % std::size(lengths)];
    std::vector<double> fast1(static_cast<std::size_t>(n)), fast2(fast1.size());
    std::uniform_real_distribution<double> sample(-1.0, 1.0);
    for (std::size_t i = 0; i < fast1.size(); ++i) {
      fast1[i] = static_cast<Sample>(sample(rng));
      fast2[i] = static_cast<Sample>(sample(rng));
    }
    std::vector<double> plain1 = fast1, plain2 = fast2;
    VstInt32 fastW = static_cast<VstInt32>(rng() % static_cast<std::uint32_t>(n));
    VstInt32 plainW = fastW;
    for (int block = 0; block < 6; ++block) {
      const VstInt32 frames = 1 + static_cast<VstInt32>(rng() % 5000);
      const auto buffers = static_cast<Buffers>(rng() % 6);
      SCOPED_TRACE(::testing::Message()
                   << "seed " << seed << ", trial " << trial << ", n " << n << ", block " << block
                   << " of " << frames << " frames, " << buffersName(buffers));
      const std::vector<std::uint64_t> pairs = scriptPairs(rng, n, frames);
      const auto size = static_cast<std::size_t>(frames);
      std::vector<Sample> a(size), c(size);
      for (std::size_t i = 0; i < size; ++i) {
        a[i] = static_cast<Sample>(sample(rng));
        c[i] = static_cast<Sample>(sample(rng));
      }
      std::vector<Sample> fa = a, fc = c, fo1(size, Sample(7)), fo2(size, Sample(-7));
      std::vector<Sample> pa = a, pc = c, po1 = fo1, po2 = fo2;
      const Routing<Sample> f = route(buffers, fa, fc, fo1, fo2);
      const Routing<Sample> p = route(buffers, pa, pc, po1, po2);

      ScriptedPairs source{&pairs};
      fastW = delay_loop::processFrames(source, fast1.data(), fast2.data(), n, fastW, f.in1, f.in2,
                                        f.out1, f.out2, frames);
      plainW = plainLoop(pairs, plain1.data(), plain2.data(), n, plainW, p.in1, p.in2, p.out1,
                         p.out2, frames);

      ASSERT_EQ(source.loads, size) << "one load per frame";
      ASSERT_EQ(fastW, plainW);
      // Every buffer, since outputs may sit in any of them; bit patterns, so -0.0 and NaN count.
      ASSERT_EQ(std::memcmp(fa.data(), pa.data(), size * sizeof(Sample)), 0);
      ASSERT_EQ(std::memcmp(fc.data(), pc.data(), size * sizeof(Sample)), 0);
      ASSERT_EQ(std::memcmp(fo1.data(), po1.data(), size * sizeof(Sample)), 0);
      ASSERT_EQ(std::memcmp(fo2.data(), po2.data(), size * sizeof(Sample)), 0);
      ASSERT_EQ(std::memcmp(fast1.data(), plain1.data(), fast1.size() * sizeof(double)), 0);
      ASSERT_EQ(std::memcmp(fast2.data(), plain2.data(), fast2.size() * sizeof(double)), 0);
    }
  }
}

TEST(DelayLoopEquivalence, SinglePrecisionMatchesThePlainLoop) {
  for (std::uint32_t seed : {1u, 2u, 3u}) compareOnRandomBlocks<float>(seed);
}

TEST(DelayLoopEquivalence, DoublePrecisionMatchesThePlainLoop) {
  for (std::uint32_t seed : {4u, 5u, 6u}) compareOnRandomBlocks<double>(seed);
}

// The effect with its own lines and entries, against a plain model of the effect kept beside
// it: lines of trunc(rate / 100) doubles that a rate change clears, one write position, and the
// delays the effect's parameters give.
class EffectModel {
 public:
  explicit EffectModel(Kind kind) : kind_(kind) { reset(44100.0f); }

  void reset(float rate) {
    n_ = maxDelayForRate(sanitizeSampleRate(rate));
    line1_.assign(static_cast<std::size_t>(n_), 0.0);
    line2_.assign(static_cast<std::size_t>(n_), 0.0);
    w_ = 0;
  }

  template <class Sample>
  void process(DelayEffect& effect, Sample** in, Sample** out, VstInt32 frames) {
    const Sample* in2 = kind_ == Kind::Lunivex ? in[1] : in[0];
    if (n_ == 0) {
      for (VstInt32 i = 0; i < frames; ++i) {
        const Sample x1 = in[0][i], x2 = in2[i];
        out[0][i] = x1;
        out[1][i] = x2;
      }
      return;
    }
    const std::uint64_t pair = makePair(delayForValue(effect.getParameter(0), n_),
                                        delayForValue(effect.getParameter(1), n_));
    const std::vector<std::uint64_t> pairs(static_cast<std::size_t>(frames), pair);
    w_ = plainLoop(pairs, line1_.data(), line2_.data(), n_, w_, in[0], in2, out[0], out[1], frames);
  }

 private:
  Kind kind_;
  VstInt32 n_ = 0;
  std::vector<double> line1_, line2_;
  VstInt32 w_ = 0;
};

class EffectEquivalence : public ::testing::TestWithParam<Kind> {};

TEST_P(EffectEquivalence, RandomCallsMatchThePlainModel) {
  std::mt19937 rng(GetParam() == Kind::Lunivex ? 11 : 12);
  auto effect = makeEffect(GetParam());
  EffectModel model(GetParam());
  const float rates[] = {44100.0f, 48000.0f, 96000.0f, 8000.0f, 150.0f, 50.0f, 192000.0f};
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  std::uniform_real_distribution<double> sample(-1.0, 1.0);
  for (int call = 0; call < 400; ++call) {
    const unsigned event = rng() % 10;
    if (event == 0) {
      const float rate = rates[rng() % std::size(rates)];
      effect->setSampleRate(rate);
      model.reset(rate);
    } else if (event < 4) {
      const float v = rng() % 5 == 0 ? static_cast<float>(rng() % 2) : value(rng);
      effect->setParameter(static_cast<VstInt32>(rng() % 2), v);
    }
    const VstInt32 frames = 1 + static_cast<VstInt32>(rng() % 5000);
    const auto layout = static_cast<Layout>(rng() % 3);
    const bool single = rng() % 2 == 0;
    SCOPED_TRACE(::testing::Message() << "call " << call << ", " << frames << " frames, "
                                      << layoutName(layout) << (single ? ", single" : ", double"));
    Stereo in;
    for (VstInt32 i = 0; i < frames; ++i) {
      in.ch1.push_back(static_cast<float>(sample(rng)));
      in.ch2.push_back(static_cast<float>(sample(rng)));
    }
    const Stereo got = run(*effect, in, single ? Precision::Single : Precision::Double, layout);

    auto expect = [&](auto zero) {
      using Sample = decltype(zero);
      std::vector<Sample> a(in.ch1.begin(), in.ch1.end()), b(in.ch2.begin(), in.ch2.end());
      std::vector<Sample> o1(a.size()), o2(a.size());
      Sample* inputs[2] = {a.data(), b.data()};
      Sample* outputs[2] = {o1.data(), o2.data()};
      model.process(*effect, inputs, outputs, frames);
      return Stereo{std::vector<double>(o1.begin(), o1.end()),
                    std::vector<double>(o2.begin(), o2.end())};
    };
    const Stereo want = single ? expect(0.0f) : expect(0.0);
    ASSERT_EQ(firstMismatch(got.ch1, want.ch1), -1);
    ASSERT_EQ(firstMismatch(got.ch2, want.ch2), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectEquivalence,
                         ::testing::Values(Kind::Lunivex, Kind::Dravimo),
                         [](const auto& info) { return std::string(kindName(info.param)); });

}  // namespace
}  // namespace delaytest
