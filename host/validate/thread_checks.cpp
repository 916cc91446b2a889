// Threads as hosts use them: parameters set from the user-interface thread while the audio
// thread processes, on a schedule drawn from the seed.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/validate/audio_run.h"
#include "host/validate/check.h"

namespace plughost::validation {

namespace {

void parametersWhileProcessing(Context& context) {
  Instance instance = context.open(48000.0f, 64);
  const AEffect& e = instance.effect();
  if (e.numParams <= 0) throw CheckSkipped("the plug-in has no parameters");
  // Single precision is chosen only when both the flag and the entry point are present; otherwise
  // double is tried, and the check is skipped if neither is present.
  const bool single = (e.flags & effFlagsCanReplacing) && e.processReplacing;
  if (!single && !((e.flags & effFlagsCanDoubleReplacing) && e.processDoubleReplacing)) {
    throw CheckSkipped("no replacing process entry");
  }
  const Precision precision = single ? Precision::single : Precision::double_;
  const Audio in = noise(inputChannels(e), 64, context.random());
  // The seed is drawn on this thread before the setter starts, so the setter never touches
  // context.random() and its schedule repeats from run to run.
  const std::uint32_t seed = context.random()();
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();

  std::atomic<bool> done{false};
  std::thread setter([&] {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    const auto count = static_cast<std::uint32_t>(e.numParams);
    while (!done.load(std::memory_order_relaxed)) {
      // Picks a random index modulo the parameter count and a random value in [0, 1), and yields
      // about one time in four.
      instance.plugin->setParameter(static_cast<VstInt32>(random() % count), value(random));
      if (random() % 4 == 0) std::this_thread::yield();
    }
  });
  std::string failure;
  // The number of blocks grows with strictness: rounds runs from 1 to 8, so 200 to 1600 blocks.
  const int blocks = 200 * context.rounds();
  // The loop stops at the first block that fails.
  for (int b = 0; b < blocks && failure.empty(); ++b) {
    try {
      requireFiniteAndNormal(process(instance, in, 64, precision), precision,
                             "block " + std::to_string(b));
    } catch (const CheckFailed& f) {
      failure = f.what();
    }
  }
  // The setter is stopped only after the audio loop ends, so every block is processed while
  // parameters are being set.
  done = true;
  setter.join();
  require(failure.empty(), failure);
}

// Hosts with a user-interface thread, an automation thread and a remote control may all set
// parameters at the same moment.
void severalSettersAtOnce(Context& context) {
  Instance instance = context.open(48000.0f, 64);
  const AEffect& e = instance.effect();
  if (e.numParams <= 0) throw CheckSkipped("the plug-in has no parameters");
  const Precision precision = replacingPrecision(e);
  const Audio in = noise(inputChannels(e), 64, context.random());
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();

  // Each setter is meant to make about kCallsEach calls, and audio keeps running until the shared
  // counter reaches 4 × 2000 = 8000.
  constexpr int kSetters = 4;
  constexpr long kCallsEach = 2000;
  std::atomic<int> ready{0};
  std::atomic<long> calls{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> setters;
  setters.reserve(kSetters);
  for (int t = 0; t < kSetters; ++t) {
    // Each setter's seed is drawn on this thread, in order, as the thread is created, so the runs
    // repeat.
    setters.emplace_back([&, seed = context.random()()] {
      std::mt19937 random(seed);
      std::uniform_real_distribution<float> value(0.0f, 1.0f);
      const auto count = static_cast<std::uint32_t>(e.numParams);
      // All start together, so that their calls overlap.
      ready.fetch_add(1);
      while (ready.load() < kSetters) std::this_thread::yield();
      while (!done.load(std::memory_order_relaxed)) {
        instance.plugin->setParameter(static_cast<VstInt32>(random() % count), value(random));
        calls.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  while (ready.load() < kSetters) std::this_thread::yield();
  std::string failure;
  const int blocks = 200 * context.rounds();
  // Audio goes on until every setter has had its share of calls, and one block after that.
  for (int b = 0; failure.empty(); ++b) {
    // The last block comes only when at least blocks blocks are done and the shared counter,
    // summed over all setters, has reached 8000.
    const bool last = b >= blocks && calls.load(std::memory_order_relaxed) >= kCallsEach * kSetters;
    if (last) {
      // The setters are joined before the last block, so that block runs with no setParameter call
      // in flight.
      done = true;
      for (std::thread& t : setters) t.join();
    }
    try {
      // Asks only that the output be finite, not that it also be free of denormals.
      requireFinite(process(instance, in, 64, precision), "block " + std::to_string(b));
    } catch (const CheckFailed& f) {
      failure = f.what();
    }
    if (last) break;
  }
  // Covers the way out after a failure, when last was never reached. joinable() keeps threads that
  // were already joined from being joined twice.
  done = true;
  for (std::thread& t : setters) {
    if (t.joinable()) t.join();
  }
  require(failure.empty(), failure);
  // Looks at no more than 4096 parameters. Each one must read within [0, 1] after the concurrent
  // setting.
  for (VstInt32 i = 0; i < std::min<VstInt32>(e.numParams, 4096); ++i) {
    const float v = instance.plugin->parameter(i);
    require(v >= 0.0f && v <= 1.0f,
            "after the setters, parameter " + std::to_string(i) + " reads " + std::to_string(v));
  }
}

}  // namespace

void addThreadChecks(std::vector<Check>& checks) {
  checks.push_back({"threads: parameters set while processing", 5, parametersWhileProcessing});
  checks.push_back({"threads: several threads set parameters at once while processing", 5,
                    severalSettersAtOnce});
}

}  // namespace plughost::validation
