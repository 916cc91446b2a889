// The line-up analysis on generated material: the exact lag and polarity wherever the signal is
// usable, at the three common rates and the whole range either way, through noise, a room, a
// flipped polarity and a gain difference; and a refusal, with its reason, where it is not.
#include "effects/alignment/channel_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_signals.h"

namespace qln::alignment {
namespace {

using testing::ChannelPair;
using testing::Material;
using testing::SecondMicrophone;

constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
constexpr Material kUsable[] = {Material::whiteNoise, Material::pinkNoise, Material::drumBursts,
                                Material::speechLike};

std::int32_t rangeAt(double rate) {
  return static_cast<std::int32_t>(rate / 100.0);  // 10 ms, as the plug-ins' lines
}

OffsetResult analyse(const ChannelPair& pair, double rate) {
  OffsetLimits limits;
  limits.maxLag = rangeAt(rate);
  limits.minUsableFrames = static_cast<std::int64_t>(rate / 2);
  ChannelOffsetFinder finder(limits);
  // In uneven pieces, as a host's blocks arrive.
  std::size_t at = 0, piece = 1;
  while (at < pair.first.size()) {
    const std::size_t n = std::min(piece, pair.first.size() - at);
    finder.feed(pair.first.data() + at, pair.second.data() + at, static_cast<std::int64_t>(n));
    at += n;
    piece = piece * 3 % 2039 + 1;
  }
  return finder.result();
}

std::string describe(Material material, double rate, const SecondMicrophone& mic) {
  return std::string(testing::materialName(material)) + " at " + std::to_string(rate) +
         " Hz, lag " + std::to_string(mic.lag) + ", snr " + std::to_string(mic.noiseSnrDb) +
         (mic.reverb ? ", reverb" : "") + (mic.inverted ? ", inverted" : "") + ", gain " +
         std::to_string(mic.gainDb);
}

void expectFound(Material material, double rate, const SecondMicrophone& mic, std::uint32_t seed) {
  SCOPED_TRACE(describe(material, rate, mic));
  const ChannelPair pair =
      testing::makePair(material, rate, static_cast<std::int64_t>(rate * 2), mic, seed);
  const OffsetResult r = analyse(pair, rate);
  ASSERT_EQ(r.status, OffsetStatus::found) << describeRefusal(r.status) << ", peak " << r.peak
                                           << ", runner-up " << r.runnerUp << ", lag " << r.lag;
  EXPECT_EQ(r.lag, mic.lag);
  EXPECT_EQ(r.inverted, mic.inverted);
  EXPECT_GT(r.confidence, 0.0);
}

TEST(ChannelOffset, ExactLagOverTheWholeRangeEitherWay) {
  std::uint32_t seed = 1;
  for (double rate : kRates) {
    const std::int32_t n = rangeAt(rate);
    const std::vector<std::int32_t> lags = {0, 1, -1, 7, -7, n / 2, -n / 2, n - 1, -(n - 1), n, -n};
    for (Material material : kUsable)
      for (std::int32_t lag : lags) {
        SecondMicrophone mic;
        mic.lag = lag;
        expectFound(material, rate, mic, seed++);
      }
  }
}

TEST(ChannelOffset, ExactLagThroughNoiseRoomPolarityAndGain) {
  struct Impairment {
    double snrDb;
    bool reverb;
    bool inverted;
    double gainDb;
  };
  const Impairment impairments[] = {
      {30.0, false, false, 0.0},    {20.0, false, false, 0.0},  {10.0, false, false, 0.0},
      {1000.0, true, false, 0.0},   {1000.0, false, true, 0.0}, {1000.0, false, false, -20.0},
      {1000.0, false, false, 20.0}, {20.0, true, true, -20.0},
  };
  std::uint32_t seed = 1000;
  for (double rate : kRates) {
    const std::int32_t n = rangeAt(rate);
    for (Material material : kUsable)
      for (const Impairment& imp : impairments)
        for (std::int32_t lag : {0, 13, -(n - 1), n}) {
          SecondMicrophone mic;
          mic.lag = lag;
          // Speech fills its band sparsely: under more white noise than this it may be refused
          // as unsteady (the buried-in-noise table holds it to exact-or-refused there).
          mic.noiseSnrDb = material == Material::speechLike ? std::max(imp.snrDb, 30.0) : imp.snrDb;
          mic.reverb = imp.reverb;
          mic.inverted = imp.inverted;
          mic.gainDb = imp.gainDb;
          expectFound(material, rate, mic, seed++);
        }
  }
}

// Where noise buries most of the source, the answer may be a refusal, but never a wrong lag.
TEST(ChannelOffset, BuriedInNoiseExactOrRefusedNeverWrong) {
  std::uint32_t seed = 5000;
  int found = 0, cases = 0;
  for (double rate : kRates)
    for (Material material : kUsable)
      for (double snr : {20.0, 10.0, 0.0, -6.0, -12.0})
        for (std::int32_t lag : {0, 29, -rangeAt(rate)}) {
          SecondMicrophone mic;
          mic.lag = lag;
          mic.noiseSnrDb = snr;
          SCOPED_TRACE(describe(material, rate, mic));
          const OffsetResult r = analyse(
              testing::makePair(material, rate, static_cast<std::int64_t>(rate * 2), mic, seed++),
              rate);
          ++cases;
          if (r.status != OffsetStatus::found) continue;
          ++found;
          EXPECT_EQ(r.lag, lag) << "peak " << r.peak << ", runner-up " << r.runnerUp
                                << ", sharpness " << r.sharpness;
          EXPECT_FALSE(r.inverted);
        }
  // White and pink noise stay usable at 0 dB, so this is not a refusal of everything.
  EXPECT_GE(found, cases / 4);
}

TEST(ChannelOffset, RefusesWhatCannotBeLinedUp) {
  for (double rate : kRates) {
    const std::int32_t n = rangeAt(rate);
    const auto frames = static_cast<std::int64_t>(rate * 2);
    SCOPED_TRACE(rate);
    SecondMicrophone mic;
    mic.lag = 5;

    EXPECT_EQ(analyse(testing::makePair(Material::pureTone, rate, frames, mic, 3), rate).status,
              OffsetStatus::ambiguous);

    ChannelPair silence{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    EXPECT_EQ(analyse(silence, rate).status, OffsetStatus::noSignal);

    for (int quiet : {0, 1}) {
      ChannelPair pair = testing::makePair(Material::whiteNoise, rate, frames, mic, 4);
      std::fill((quiet ? pair.second : pair.first).begin(),
                (quiet ? pair.second : pair.first).end(), 0.0f);
      const OffsetResult r = analyse(pair, rate);
      EXPECT_EQ(r.status, OffsetStatus::silentChannel);
      EXPECT_EQ(r.silentChannel, quiet);
    }

    // Twice the range is seen and named; further out the channels no longer match at all.
    for (std::int32_t beyond : {n + 1, -(n + 1), 2 * n, -2 * n, 3 * n, -5 * n}) {
      SecondMicrophone far;
      far.lag = beyond;
      const OffsetResult r =
          analyse(testing::makePair(Material::pinkNoise, rate, frames, far, 5), rate);
      if (std::abs(beyond) <= 2 * n) {
        EXPECT_EQ(r.status, OffsetStatus::outOfRange) << beyond;
        EXPECT_EQ(r.lag, beyond);
      } else {
        EXPECT_NE(r.status, OffsetStatus::found) << beyond;
      }
    }

    ChannelPair unrelated{testing::makeMaterial(Material::whiteNoise, rate, frames, 6),
                          testing::makeMaterial(Material::whiteNoise, rate, frames, 7)};
    EXPECT_EQ(analyse(unrelated, rate).status, OffsetStatus::uncorrelated);

    // Signal in both, but never at once: nothing to compare.
    ChannelPair apart = testing::makePair(Material::whiteNoise, rate, frames, mic, 8);
    std::fill(apart.first.begin() + frames / 2, apart.first.end(), 0.0f);
    std::fill(apart.second.begin(), apart.second.begin() + frames / 2 + 4096, 0.0f);
    EXPECT_EQ(analyse(apart, rate).status, OffsetStatus::tooLittle);
  }
}

TEST(ChannelOffset, BlockCoversFourTimesTheRangeAndResetForgets) {
  EXPECT_EQ(ChannelOffsetFinder(OffsetLimits{0, 0, 0.001f}).blockLength(), 1024);
  EXPECT_EQ(ChannelOffsetFinder(OffsetLimits{441, 0, 0.001f}).blockLength(), 2048);
  EXPECT_EQ(ChannelOffsetFinder(OffsetLimits{1920, 0, 0.001f}).blockLength(), 8192);

  SecondMicrophone mic;
  mic.lag = 20;
  const ChannelPair pair = testing::makePair(Material::whiteNoise, 48000.0, 48000, mic, 9);
  ChannelOffsetFinder finder(OffsetLimits{480, 24000, 0.001f});
  finder.feed(pair.first.data(), pair.second.data(), 48000);
  EXPECT_EQ(finder.result().lag, 20);
  finder.reset();
  EXPECT_EQ(finder.framesFed(), 0);
  EXPECT_EQ(finder.result().status, OffsetStatus::noSignal);
}

}  // namespace
}  // namespace qln::alignment
