// Automation as hosts deliver it: parameter changes between short sub-blocks and at arbitrary
// frames must sound exactly like the same changes made between whole blocks cut at the same
// frames, so that a plug-in's result does not depend on how the host cuts its blocks.
#include <algorithm>
#include <map>
#include <string>

#include "host/validate/audio_run.h"
#include "host/validate/check.h"
#include "host/validate/plugin_state.h"

namespace plughost::validation {

namespace {

constexpr std::size_t kFrames = 8192;
constexpr std::size_t kSubBlock = 32;
// Block size announced when opening; the whole-block render also uses it as its longest block.
constexpr VstInt32 kAnnounced = 4096;

struct Change {
  VstInt32 parameter;
  float value;
};
using Schedule = std::multimap<std::size_t, Change>;  // by frame

// Block lengths that cut at every change and at least every `most` frames.
std::vector<std::size_t> cutsAt(const Schedule& schedule, std::size_t most) {
  // Every change frame, every multiple of `most` and both ends become block starts; sorted and
  // deduplicated, their differences are the lengths, e.g. one change at 100 with `most` 4096 gives
  // 100, 3996, 4096.
  std::vector<std::size_t> starts = {0};
  for (const auto& [frame, change] : schedule) starts.push_back(frame);
  for (std::size_t f = most; f < kFrames; f += most) starts.push_back(f);
  starts.push_back(kFrames);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<std::size_t> lengths;
  for (std::size_t i = 1; i < starts.size(); ++i) lengths.push_back(starts[i] - starts[i - 1]);
  return lengths;
}

void compareCuts(Context& context, bool onSubBlocks) {
  Instance probe = context.open(44100.0f, kAnnounced);
  const AEffect& e = probe.effect();
  const Precision precision = replacingPrecision(e);
  // The probe instance serves only to count parameters and to choose the precision.
  const auto count = static_cast<VstInt32>(parameterValues(*probe.plugin).size());
  if (count <= 0) throw CheckSkipped("the plug-in has no parameters");
  std::mt19937& random = context.random();
  Schedule schedule;
  const int changes = 12 * context.rounds();
  for (int i = 0; i < changes; ++i) {
    std::size_t frame = std::uniform_int_distribution<std::size_t>(1, kFrames - 1)(random);
    // Frames below 32 round to 0 and those changes are dropped, so the schedule can hold fewer
    // than 12 times rounds entries; several changes may share one frame.
    if (onSubBlocks) frame -= frame % kSubBlock;
    if (frame == 0) continue;
    const auto parameter = static_cast<VstInt32>(random() % static_cast<unsigned>(count));
    schedule.insert({frame, {parameter, std::uniform_real_distribution<float>(0, 1)(random)}});
  }
  const Audio in = noise(inputChannels(e), kFrames, random);
  auto render = [&](std::size_t most) {
    // Each render opens a fresh instance, so both start from the same state.
    Instance instance = context.open(44100.0f, kAnnounced);
    return processInBlocks(instance, in, cutsAt(schedule, most), precision, [&](std::size_t start) {
      // Every change frame is a block start in both renders, so each change is applied exactly
      // once, just before the block that starts at its frame.
      const auto [from, to] = schedule.equal_range(start);
      for (auto it = from; it != to; ++it) {
        instance.plugin->setParameter(it->second.parameter, it->second.value);
      }
    });
  };
  // Both renders cut at every change; this one otherwise cuts every 4096 frames, the next every
  // 32.
  const Audio whole = render(static_cast<std::size_t>(kAnnounced));
  const Audio cut = render(kSubBlock);
  // Tolerance 0 demands identical samples; f is -1 when the renders match.
  const long f = firstDifference(whole, cut, 0.0);
  require(f < 0, std::string("with changes ") +
                     (onSubBlocks ? "between sub-blocks of 32 frames" : "at random frames") +
                     ", blocks cut every 32 frames differ from whole blocks from frame " +
                     std::to_string(f));
}

void betweenSubBlocks(Context& context) {
  compareCuts(context, true);
}

void atRandomFrames(Context& context) {
  compareCuts(context, false);
}

}  // namespace

void addAutomationChecks(std::vector<Check>& checks) {
  checks.push_back(
      {"automation: changes between sub-blocks of 32 frames sound as between whole blocks", 3,
       betweenSubBlocks});
  checks.push_back(
      {"automation: changes at random frames sound as between whole blocks", 3, atRandomFrames});
}

}  // namespace plughost::validation
