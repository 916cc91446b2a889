// Threads as hosts use them: parameters set from the user-interface thread while the audio
// thread processes, on a schedule drawn from the seed.
#include <atomic>
#include <string>
#include <thread>

#include "host/validate/audio_run.h"
#include "host/validate/check.h"

namespace plughost::validation {

namespace {

void parametersWhileProcessing(Context& context) {
  Instance instance = context.open(48000.0f, 64);
  const AEffect& e = instance.effect();
  if (e.numParams <= 0) throw CheckSkipped("the plug-in has no parameters");
  const bool single = (e.flags & effFlagsCanReplacing) && e.processReplacing;
  if (!single && !((e.flags & effFlagsCanDoubleReplacing) && e.processDoubleReplacing)) {
    throw CheckSkipped("no replacing process entry");
  }
  const Precision precision = single ? Precision::single : Precision::double_;
  const Audio in = noise(inputChannels(e), 64, context.random());
  const std::uint32_t seed = context.random()();
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();

  std::atomic<bool> done{false};
  std::thread setter([&] {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    const auto count = static_cast<std::uint32_t>(e.numParams);
    while (!done.load(std::memory_order_relaxed)) {
      instance.plugin->setParameter(static_cast<VstInt32>(random() % count), value(random));
      if (random() % 4 == 0) std::this_thread::yield();
    }
  });
  std::string failure;
  const int blocks = 200 * context.rounds();
  for (int b = 0; b < blocks && failure.empty(); ++b) {
    try {
      requireFiniteAndNormal(process(instance, in, 64, precision), precision,
                             "block " + std::to_string(b));
    } catch (const CheckFailed& f) {
      failure = f.what();
    }
  }
  done = true;
  setter.join();
  require(failure.empty(), failure);
}

}  // namespace

void addThreadChecks(std::vector<Check>& checks) {
  checks.push_back({"threads: parameters set while processing", parametersWhileProcessing});
}

}  // namespace plughost::validation
