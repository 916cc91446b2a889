// State as hosts save and reload it with a project: a fresh instance restored from the state
// sounds the same, a value set just before saving is in the save, chunks survive a round trip,
// and chunks that are garbage, cut short or empty are refused without harm, also while the
// instance processes at another rate.
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "host/validate/audio_run.h"
#include "host/validate/check.h"
#include "host/validate/plugin_state.h"

namespace plughost::validation {

namespace {

// Values away from the defaults and from each other, the same on every run.
float settingFor(VstInt32 index) {
  // Gives a value in [0, 1) that depends only on the index: 0.71, 0.08, 0.45, 0.82, 0.19 for
  // indices 0 to 4.
  return static_cast<float>(std::fmod(0.71 + 0.37 * index, 1.0));
}

// The program is moved and renamed only when there is more than one. The parameter count is taken
// from how many values parameterValues returns.
void changeEverything(Plugin& plugin) {
  if (plugin.effect().numPrograms > 1) {
    plugin.setProgram(plugin.effect().numPrograms - 1);
    plugin.setProgramName("Saved 1");
  }
  const VstInt32 count = static_cast<VstInt32>(parameterValues(plugin).size());
  for (VstInt32 i = 0; i < count; ++i) plugin.setParameter(i, settingFor(i));
}

std::string describeDifference(const std::vector<float>& want, const std::vector<float>& got) {
  // Compares only up to the shorter length, so a difference in length alone gives no message.
  // Writing !(a == b) also reports a NaN, because NaN never equals itself. An empty result means
  // the values match.
  for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
    if (!(want[i] == got[i])) {
      return "parameter " + std::to_string(i) + " is " + std::to_string(got[i]) + ", not " +
             std::to_string(want[i]);
    }
  }
  return {};
}

void restoredRendersTheSame(Context& context) {
  // Both instances use the same rate and block size, so that their renders can be compared sample
  // for sample.
  Instance saved = context.open(44100.0f, 512);
  const Precision precision = replacingPrecision(saved.effect());
  changeEverything(*saved.plugin);
  const PluginState state = saveState(*saved.plugin);
  Instance restored = context.open(44100.0f, 512);
  // The state is restored into a fresh instance before it has processed anything.
  restoreState(*restored.plugin, state);

  require(restored.plugin->program() == saved.plugin->program(),
          "the restored instance is at program " + std::to_string(restored.plugin->program()) +
              ", not " + std::to_string(saved.plugin->program()));
  const std::string values =
      describeDifference(parameterValues(*saved.plugin), parameterValues(*restored.plugin));
  require(values.empty(), "after restoring, " + values);
  const Audio in = noise(inputChannels(saved.effect()), 8192, context.random());
  // Both instances process the same input in 512-frame blocks with a tolerance of 0.0, so any
  // differing sample counts. A negative result means no frame differs.
  const long f = firstDifference(process(saved, in, 512, precision),
                                 process(restored, in, 512, precision), 0.0);
  require(f < 0, "the restored instance renders differently from frame " + std::to_string(f));
}

void savedRightAfterASet(Context& context) {
  Instance instance = context.open(44100.0f, 512);
  const Precision precision = replacingPrecision(instance.effect());
  if (instance.effect().numParams <= 0) throw CheckSkipped("the plug-in has no parameters");
  // Processing first, as in a running session; then a change and a save with no block between.
  process(instance, noise(inputChannels(instance.effect()), 2048, context.random()), 512,
          precision);
  const VstInt32 count = static_cast<VstInt32>(parameterValues(*instance.plugin).size());
  for (VstInt32 i = 0; i < count; ++i) {
    const float now = instance.plugin->parameter(i);
    // Moves every value to the other side of 0.5, so 0.3 becomes 0.9 and 0.7 becomes 0.1, and each
    // parameter really changes.
    instance.plugin->setParameter(i, now < 0.5f ? 0.9f : 0.1f);
  }
  // The expected values are read back from the plug-in rather than taken as the requested 0.9 and
  // 0.1, so a plug-in that rounds its values still passes.
  const std::vector<float> set = parameterValues(*instance.plugin);
  const PluginState state = saveState(*instance.plugin);
  Instance restored = context.open(44100.0f, 512);
  restoreState(*restored.plugin, state);
  const std::string difference = describeDifference(set, parameterValues(*restored.plugin));
  require(difference.empty(), "a state saved right after setParameter holds old values: " +
                                  difference + " after restoring");
}

void requireChunks(Instance& instance) {
  if (!usesChunks(instance.effect())) throw CheckSkipped("the plug-in keeps no chunks");
}

void chunksRoundTrip(Context& context) {
  Instance saved = context.open(44100.0f, 512);
  requireChunks(saved);
  changeEverything(*saved.plugin);
  // false selects the bank chunk and true the program chunk. Each pass restores into a new
  // instance.
  for (const bool program : {false, true}) {
    const char* what = program ? "program chunk" : "bank chunk";
    const Chunk chunk = getChunk(*saved.plugin, program);
    require(!chunk.empty(), std::string("no ") + what);
    Instance restored = context.open(44100.0f, 512);
    // A program chunk applies to the current program, so the fresh instance is first moved to the
    // program the saved one is at.
    if (program) restored.plugin->setProgram(saved.plugin->program());
    setChunk(*restored.plugin, program, chunk);
    const Chunk again = getChunk(*restored.plugin, program);
    // The chunks must be equal byte for byte, not just the same size.
    require(again == chunk, std::string("the ") + what + " of " + std::to_string(chunk.size()) +
                                " bytes comes back as " + std::to_string(again.size()) +
                                " bytes that differ");
    const std::string values =
        describeDifference(parameterValues(*saved.plugin), parameterValues(*restored.plugin));
    require(values.empty(), std::string("after setting the ") + what + ", " + values);
  }
}

void badChunksRefused(Context& context) {
  // This check opens at 96000 Hz with 256-frame blocks, unlike the 44100 Hz and 512 frames used by
  // the other state checks.
  Instance instance = context.open(96000.0f, 256);
  requireChunks(instance);
  const AEffect& e = instance.effect();
  const Precision precision = replacingPrecision(e);
  Chunk real = getChunk(*instance.plugin, false);
  std::uniform_int_distribution<int> byte(0, 255);
  // The garbage is as long as the real bank chunk, but at least 64 bytes. It is filled from the
  // check's seeded generator, so each run uses the same bytes.
  Chunk garbage(std::max<std::size_t>(real.size(), 64));
  for (auto& b : garbage) b = static_cast<unsigned char>(byte(context.random()));
  // Holds the first half of the real chunk. It is empty if the real chunk has fewer than two
  // bytes.
  const Chunk truncated(real.begin(), real.begin() + static_cast<long>(real.size() / 2));
  const struct {
    const char* name;
    Chunk chunk;
  } bad[] = {
      {"a garbage chunk", garbage}, {"a truncated chunk", truncated}, {"an empty chunk", {}}};

  // Audio runs all the while, as when a user loads a preset during playback.
  const Audio in = noise(inputChannels(e), 256, context.random());
  // Processing is switched on before the audio thread starts calling process.
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();
  std::atomic<bool> done{false};
  std::string failure;
  // An exception cannot leave the thread, so a CheckFailed is stored in failure and the loop ends.
  // Any other exception is not caught here.
  std::thread audio([&] {
    try {
      while (!done.load(std::memory_order_relaxed)) {
        requireFiniteAndNormal(process(instance, in, 256, precision), precision,
                               "while bad chunks were set");
      }
    } catch (const CheckFailed& f) {
      // Only the audio thread writes failure, and it is read only after join, which orders the
      // write before the read.
      failure = f.what();
    }
  });
  std::string problem;
  for (const auto& b : bad) {
    for (const bool program : {false, true}) {
      // Each bad chunk is set as a bank chunk and then as a program chunk, six calls in all.
      setChunk(*instance.plugin, program, b.chunk);
      for (const float v : parameterValues(*instance.plugin)) {
        // Only the first out-of-range value is kept. A NaN fails both comparisons, so it counts as
        // out of range too.
        if (!(v >= 0.0f && v <= 1.0f) && problem.empty()) {
          problem = std::string("after ") + b.name + (program ? " (program)" : " (bank)") +
                    " a parameter reads " + std::to_string(v);
        }
      }
    }
  }
  // The audio thread is stopped and joined before failure is read.
  done = true;
  audio.join();
  require(failure.empty(), failure);
  require(problem.empty(), problem);
  // Processes one more block after all the bad chunks and with the audio thread stopped.
  requireFiniteAndNormal(process(instance, in, 256, precision), precision, "after bad chunks");
}

}  // namespace

void addStateChecks(std::vector<Check>& checks) {
  checks.push_back({"state: a fresh instance restored from the state renders the same", 3,
                    restoredRendersTheSame});
  checks.push_back({"state: a state saved right after setParameter holds the new value", 3,
                    savedRightAfterASet});
  checks.push_back({"state: bank and program chunks round-trip", 3, chunksRoundTrip});
  checks.push_back({"state: garbage or truncated or empty chunks are refused while processing", 3,
                    badChunksRefused});
}

}  // namespace plughost::validation
