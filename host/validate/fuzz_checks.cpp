// Parameter fuzzing: seeded random values, the edges among them, set in random order between
// blocks of random sizes while the plug-in processes; whatever the values, the output stays
// finite.
#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "host/validate/audio_run.h"
#include "host/validate/check.h"
#include "host/validate/plugin_state.h"

namespace plughost::validation {

namespace {

constexpr VstInt32 kAnnounced = 1024;

float fuzzValue(std::mt19937& random) {
  // The edges and their neighbours come up often: that is where plug-ins divide by zero.
  static constexpr float kEdges[] = {
      0.0f, 1.0f, -0.0f, 1e-7f, 1.0f - 1e-7f, 0.5f, std::numeric_limits<float>::denorm_min()};
  if (random() % 2 == 0) return kEdges[random() % std::size(kEdges)];
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

void fuzzWhileProcessing(Context& context) {
  Instance instance = context.open(44100.0f, kAnnounced);
  const AEffect& e = instance.effect();
  const Precision precision = replacingPrecision(e);
  const auto count = static_cast<VstInt32>(parameterValues(*instance.plugin).size());
  if (count <= 0) throw CheckSkipped("the plug-in has no parameters");
  std::mt19937& random = context.random();
  const int blocks = 100 * context.rounds();
  std::vector<std::size_t> lengths;
  lengths.reserve(static_cast<std::size_t>(blocks));
  for (int b = 0; b < blocks; ++b) {
    lengths.push_back(std::uniform_int_distribution<std::size_t>(1, kAnnounced)(random));
  }
  std::size_t total = 0;
  for (const std::size_t n : lengths) total += n;
  const Audio in = noise(inputChannels(e), total, random);
  std::vector<VstInt32> order(static_cast<std::size_t>(count));
  for (VstInt32 i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  const Audio out = processInBlocks(instance, in, lengths, precision, [&](std::size_t) {
    std::shuffle(order.begin(), order.end(), random);
    const std::size_t changes = 1 + random() % order.size();
    for (std::size_t i = 0; i < changes; ++i)
      instance.plugin->setParameter(order[i], fuzzValue(random));
  });
  requireFinite(
      out, "with random parameter values (seed " + std::to_string(context.options().seed) + ")");
}

}  // namespace

void addFuzzChecks(std::vector<Check>& checks) {
  checks.push_back(
      {"parameters: random values in random order between random blocks", 5, fuzzWhileProcessing});
}

}  // namespace plughost::validation
