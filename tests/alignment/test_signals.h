// Generated test material for the channel line-up: noises, a drum-like burst train, a speech-like
// signal and a pure tone, and what happens to a second microphone: a lag, added noise, a room's
// reflections, a flipped polarity, a gain. Deterministic on every target (own random numbers).
#pragma once

#include <cstdint>
#include <vector>

namespace qln::alignment::testing {

enum class Material { whiteNoise, pinkNoise, drumBursts, speechLike, pureTone };
const char* materialName(Material material);

// `frames` samples of the material at `rate`; the seed varies the noise.
std::vector<float> makeMaterial(Material material, double rate, std::int64_t frames,
                                std::uint32_t seed);

struct SecondMicrophone {
  std::int32_t lag = 0;        // samples it arrives after the first (negative: before)
  double noiseSnrDb = 1000.0;  // independent noise added to each channel at this ratio
  bool reverb = false;         // reflections 2 to 40 ms after the direct sound, 6 dB below it
  bool inverted = false;
  double gainDb = 0.0;
};

struct ChannelPair {
  std::vector<float> first, second;
};

// Two channels of `frames` samples: the first hears the source directly, the second as set.
ChannelPair makePair(Material material, double rate, std::int64_t frames,
                     const SecondMicrophone& second, std::uint32_t seed);

}  // namespace qln::alignment::testing
