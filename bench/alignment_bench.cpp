// How long a line-up takes once it has heard enough: one second of two microphones at 48 and
// 192 kHz fed to the analysis (as the editor feeds it, in slices) and the decision, plus the
// decision on its own. The target is under 100 ms at 48 kHz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "effects/alignment/channel_offset.h"

namespace {

using qln::alignment::ChannelOffsetFinder;
using qln::alignment::OffsetLimits;

struct Material {
  std::vector<float> first, second;
  Material(int rate, int lag) : first(static_cast<std::size_t>(rate)), second(first.size()) {
    std::mt19937 random(1);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<float> source(first.size() + static_cast<std::size_t>(lag));
    for (float& s : source) s = noise(random);
    for (std::size_t i = 0; i < first.size(); ++i) {
      first[i] = source[static_cast<std::size_t>(lag) + i];
      second[i] = source[i];
    }
  }
};

OffsetLimits limitsAt(int rate) {
  return OffsetLimits{rate / 100, rate / 4, 0.001f};
}

void lineUpAfterOneSecond(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const Material material(rate, 17);
  for (auto _ : state) {
    ChannelOffsetFinder finder(limitsAt(rate));
    for (std::size_t at = 0; at < material.first.size(); at += 32768) {
      const auto n = std::min<std::size_t>(32768, material.first.size() - at);
      finder.feed(material.first.data() + at, material.second.data() + at,
                  static_cast<std::int64_t>(n));
    }
    benchmark::DoNotOptimize(finder.result());
  }
  state.SetLabel("1 s of audio, then the decision");
}

void decisionOnly(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const Material material(rate, 17);
  ChannelOffsetFinder finder(limitsAt(rate));
  finder.feed(material.first.data(), material.second.data(),
              static_cast<std::int64_t>(material.first.size()));
  for (auto _ : state) benchmark::DoNotOptimize(finder.result());
}

}  // namespace

BENCHMARK(lineUpAfterOneSecond)->Arg(48000)->Arg(192000)->Unit(benchmark::kMillisecond);
BENCHMARK(decisionOnly)->Arg(48000)->Arg(192000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
