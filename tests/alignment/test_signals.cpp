// The generators behind the line-up tests.
#include "test_signals.h"

#include <algorithm>
#include <cmath>

namespace qln::alignment::testing {

namespace {

constexpr double kPi = 3.14159265358979323846;

// xorshift32 with a Box-Muller step: the same numbers under every standard library.
class Noise {
 public:
  // A zero seed is swapped for a fixed non-zero state, because a xorshift state of zero would stay
  // zero for ever.
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  double uniform() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Adding 0.5 before dividing by 2^32 keeps the result strictly between 0 and 1, so the
    // logarithm in gaussian() never sees zero.
    return (state + 0.5) / 4294967296.0;
  }
  double gaussian() {
    const double u = uniform(), v = uniform();
    // Each call takes two uniforms and keeps only the cosine half of the Box-Muller pair, so every
    // gaussian sample moves the state twice.
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * v);
  }

 private:
  std::uint32_t state;
};

double power(const std::vector<float>& x) {
  double sum = 0.0;
  for (float s : x) sum += static_cast<double>(s) * s;
  // An empty signal gives 0 instead of dividing by zero.
  return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

void scaleTo(std::vector<float>& x, double rms) {
  const double now = std::sqrt(power(x));
  // A silent or empty signal is left as it is, since no gain could bring it to the target.
  if (now <= 0.0) return;
  // Example: a current RMS of 0.5 and a target of 0.1 multiply every sample by 0.2.
  for (float& s : x) s = static_cast<float>(s * rms / now);
}

// A two-pole resonator (band-pass) at `centre` Hz with bandwidth `width` Hz, in place.
void resonate(std::vector<float>& x, double rate, double centre, double width) {
  // The pole radius comes from the bandwidth: 120 Hz at 48000 gives exp(-pi*120/48000), about
  // 0.9922.
  const double r = std::exp(-kPi * width / rate);
  const double c = 2.0 * r * std::cos(2.0 * kPi * centre / rate);
  // The filter starts from silence, so its first samples ring up from zero.
  double y1 = 0.0, y2 = 0.0;
  for (float& s : x) {
    const double y = (1.0 - r) * s + c * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    s = static_cast<float>(y);
  }
}

// All three one-pole sections and the direct term are fed the same gaussian sample.
std::vector<float> pink(Noise& noise, std::int64_t frames) {
  // Three first-order sections spread over the audio band approximate -3 dB per octave.
  std::vector<float> out(static_cast<std::size_t>(frames));
  double b0 = 0, b1 = 0, b2 = 0;
  for (auto& s : out) {
    const double w = noise.gaussian();
    b0 = 0.99765 * b0 + w * 0.0990460;
    b1 = 0.96300 * b1 + w * 0.2965164;
    b2 = 0.57000 * b2 + w * 1.0526913;
    s = static_cast<float>(b0 + b1 + b2 + w * 0.1848);
  }
  return out;
}

}  // namespace

const char* materialName(Material material) {
  switch (material) {
    case Material::whiteNoise:
      return "white noise";
    case Material::pinkNoise:
      return "pink noise";
    case Material::drumBursts:
      return "drum bursts";
    case Material::speechLike:
      return "speech-like";
    case Material::pureTone:
      return "pure tone";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

std::vector<float> makeMaterial(Material material, double rate, std::int64_t frames,
                                std::uint32_t seed) {
  Noise noise(seed);
  std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
  switch (material) {
    case Material::whiteNoise:
      for (auto& s : out) s = static_cast<float>(noise.gaussian());
      break;
    case Material::pinkNoise:
      out = pink(noise, frames);
      break;
    case Material::drumBursts: {
      // Four hits a second: a decaying noise crack over a falling low thump.
      const auto period = static_cast<std::int64_t>(rate * 0.25);
      for (std::int64_t i = 0; i < frames; ++i) {
        // The time restarts at every hit. At 48000 Hz the period is 12000 frames.
        const double t = static_cast<double>(i % period) / rate;
        const double crack = noise.gaussian() * std::exp(-t / 0.012);
        // The thump's frequency glides from 115 Hz at the hit down towards 55 Hz as the
        // exponential decays.
        const double thump =
            std::sin(2.0 * kPi * (55.0 + 60.0 * std::exp(-t / 0.03)) * t) * std::exp(-t / 0.08);
        out[static_cast<std::size_t>(i)] = static_cast<float>(0.6 * crack + thump);
      }
      break;
    }
    case Material::speechLike: {
      // Voiced syllables, 4 to 6 a second: a broad pink source with three formants on top;
      // between them, quieter hiss (a fricative's high band); now and then a short pause.
      out = pink(noise, frames);
      std::vector<float> a = out, b = out, c = out;
      resonate(a, rate, 500.0, 120.0);
      resonate(b, rate, 1500.0, 200.0);
      resonate(c, rate, 2500.0, 300.0);
      std::vector<float> hiss(out.size());
      double previous = 0.0;
      for (auto& h : hiss) {  // first difference of white noise: a rising, hissing band
        const double now = noise.gaussian();
        h = static_cast<float>(now - previous);
        previous = now;
      }
      for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The phase wobble moves the rate between about 1.94 and 3.06 cycles a second. The
        // positive half of each cycle is voiced.
        const double syllable = std::sin(2.0 * kPi * 2.5 * t + 0.8 * std::sin(2.0 * kPi * 0.7 * t));
        const double voiced = std::max(0.0, syllable);
        // Hiss sounds only in the negative half, and only while the slow 0.45 Hz sine is above
        // -0.5. Otherwise the comparison yields 0, which makes the pause.
        const double unvoiced = std::max(0.0, -syllable) * (std::sin(2.0 * kPi * 0.45 * t) > -0.5);
        // The weights 4, 2 and 1 let the lowest formant dominate.
        const double formants = 4.0 * a[i] + 2.0 * b[i] + c[i];
        out[i] = static_cast<float>((formants + 0.3 * out[i]) * voiced + 0.05 * hiss[i] * unvoiced);
      }
      break;
    }
    case Material::pureTone:
      for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(std::sin(2.0 * kPi * 1000.0 * static_cast<double>(i) / rate));
      break;
  }
  // Every material, the tone included, leaves at the same RMS.
  scaleTo(out, 0.1);  // -20 dBFS
  return out;
}

ChannelPair makePair(Material material, double rate, std::int64_t frames,
                     const SecondMicrophone& second, std::uint32_t seed) {
  // The margin keeps every shifted index inside the source. Example: lag -31 at 48000 Hz gives 31
  // + 2400 = 2431.
  const std::int64_t margin = std::abs(second.lag) + static_cast<std::int64_t>(rate * 0.05);
  const std::vector<float> source = makeMaterial(material, rate, frames + 2 * margin, seed);
  ChannelPair pair;
  pair.first.assign(source.begin() + margin, source.begin() + margin + frames);
  pair.second.resize(static_cast<std::size_t>(frames));
  // The second channel reads source[margin + i - lag], so a positive lag reads earlier samples and
  // arrives later.
  for (std::int64_t i = 0; i < frames; ++i)
    pair.second[static_cast<std::size_t>(i)] =
        source[static_cast<std::size_t>(margin + i - second.lag)];

  // A second generator derived from the seed makes the reflections and the added noise
  // reproducible too.
  Noise noise(seed * 7919u + 17u);
  if (second.reverb) {
    // Forty reflections between 2 and 40 ms, decaying, 6 dB below the direct sound together.
    struct Tap {
      std::int64_t delay;
      double gain;
    };
    std::vector<Tap> taps;
    double energy = 0.0;
    for (int i = 0; i < 40; ++i) {
      const double ms = 2.0 + 38.0 * noise.uniform();
      const double gain = std::exp(-ms / 15.0) * (noise.uniform() < 0.5 ? -1.0 : 1.0);
      taps.push_back({static_cast<std::int64_t>(ms * rate / 1000.0), gain});
      energy += gain * gain;
    }
    // After scaling, the squared tap gains sum to 0.25, an amplitude of 0.5, which is the 6 dB
    // below the direct sound.
    const double norm = std::sqrt(0.25 / energy);
    std::vector<float> wet(pair.second.size(), 0.0f);
    for (std::int64_t i = 0; i < frames; ++i) {
      double sum = 0.0;
      for (const Tap& tap : taps) {
        const std::int64_t j = margin + i - second.lag - tap.delay;
        // The first frames skip reflections that would reach before the start of the source.
        if (j >= 0) sum += tap.gain * norm * source[static_cast<std::size_t>(j)];
      }
      wet[static_cast<std::size_t>(i)] = static_cast<float>(sum);
    }
    for (std::size_t i = 0; i < wet.size(); ++i) pair.second[i] += wet[i];
  }
  // Applied after the reflections, so polarity and gain affect the direct sound and the
  // reflections alike.
  const double gain = std::pow(10.0, second.gainDb / 20.0) * (second.inverted ? -1.0 : 1.0);
  for (float& s : pair.second) s = static_cast<float>(s * gain);
  // The default of 1000 dB adds no noise.
  if (second.noiseSnrDb < 200.0) {
    for (std::vector<float>* channel : {&pair.first, &pair.second}) {
      // The noise level follows each channel's own level after its gain. Example: 20 dB gives
      // noise at one tenth of that channel's RMS.
      const double rms = std::sqrt(power(*channel)) * std::pow(10.0, -second.noiseSnrDb / 20.0);
      for (float& s : *channel) s = static_cast<float>(s + rms * noise.gaussian());
    }
  }
  return pair;
}

}  // namespace qln::alignment::testing
