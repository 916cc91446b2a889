// The editor: its size known before it opens, opening, idling and closing twice (in a window of
// the validator's own, where this build can show one), parameters set by the host while it is
// open, opened before the first resume at a rate of 0, the same while audio is processed, and
// keys and wheel turns sent while it is closed.
#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>

#include "host/core/host_error.h"
#include "host/editor/editor_window.h"
#include "host/validate/audio_run.h"
#include "host/validate/check.h"

namespace plughost::validation {

namespace {

void requireEditor(Instance& instance) {
  if (!(instance.effect().flags & effFlagsHasEditor))
    throw CheckSkipped("the plug-in has no editor");
}

std::unique_ptr<EditorWindow> windowFor(Instance& instance) {
  ERect* rect = nullptr;
  instance.plugin->dispatch(effEditGetRect, 0, 0, &rect);
  const std::int32_t width = rect ? rect->right - rect->left : 0;
  const std::int32_t height = rect ? rect->bottom - rect->top : 0;
  try {
    return openEditorWindow("plughost validate", width > 0 ? width : 400,
                            height > 0 ? height : 300);
  } catch (const HostError& e) {
    throw CheckSkipped(std::string("no window can be shown here: ") + e.what());
  }
}

void openIdleClose(Instance& instance, EditorWindow& window) {
  const VstIntPtr opened =
      instance.plugin->dispatch(effEditOpen, 0, window.openValue(), window.parentHandle());
  require(opened != 0, "effEditOpen answered 0");
  for (int i = 0; i < 5; ++i) {
    window.pumpEvents();
    instance.plugin->dispatch(effEditIdle);
  }
  instance.plugin->dispatch(effEditClose);
  window.pumpEvents();
}

void rectangleBeforeOpen(Context& context) {
  Instance instance = context.open();
  requireEditor(instance);
  ERect* rect = nullptr;
  instance.plugin->dispatch(effEditGetRect, 0, 0, &rect);
  require(rect != nullptr, "effEditGetRect gives no rectangle before the editor opens");
  require(rect->right > rect->left && rect->bottom > rect->top,
          "effEditGetRect gives an empty rectangle before the editor opens");
}

void openIdleCloseTwice(Context& context) {
  Instance instance = context.open(44100.0f, 512);
  requireEditor(instance);
  auto window = windowFor(instance);
  openIdleClose(instance, *window);
  openIdleClose(instance, *window);
}

void editorWhileProcessing(Context& context) {
  Instance instance = context.open(44100.0f, 256);
  requireEditor(instance);
  const AEffect& e = instance.effect();
  const bool single = (e.flags & effFlagsCanReplacing) && e.processReplacing;
  const Precision precision = single ? Precision::single : Precision::double_;
  auto window = windowFor(instance);
  const Audio in = noise(inputChannels(e), 256, context.random());
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();
  std::atomic<bool> done{false};
  std::string failure;
  std::thread audio([&] {
    try {
      while (!done.load(std::memory_order_relaxed)) {
        requireFiniteAndNormal(process(instance, in, 256, precision), precision, "processing");
      }
    } catch (const CheckFailed& f) {
      failure = f.what();
    }
  });
  for (int i = 0; i < context.rounds(); ++i) openIdleClose(instance, *window);
  done = true;
  audio.join();
  require(failure.empty(), failure);
}

// Automation from the host reaches an open editor between its idle calls; the editor must follow
// every value, the edges included, and not set the parameter back to what it showed before.
void hostChangesWhileOpen(Context& context) {
  Instance instance = context.open(44100.0f, 512);
  requireEditor(instance);
  const AEffect& e = instance.effect();
  auto window = windowFor(instance);
  // Playing, as when a host plays back automation.
  instance.plugin->setMainsOn(true);
  instance.plugin->startProcess();
  const VstIntPtr opened =
      instance.plugin->dispatch(effEditOpen, 0, window->openValue(), window->parentHandle());
  require(opened != 0, "effEditOpen answered 0");
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  const VstInt32 params = std::min<VstInt32>(e.numParams, 64);
  for (int round = 0; round < context.rounds() + 2; ++round) {
    for (VstInt32 i = 0; i < params; ++i) {
      const float v = round == 0 ? 0.0f : round == 1 ? 1.0f : value(context.random());
      instance.plugin->setParameter(i, v);
      const float taken = instance.plugin->parameter(i);
      window->pumpEvents();
      instance.plugin->dispatch(effEditIdle);
      // An editor that writes its own (older) value back has not followed the host.
      const float now = instance.plugin->parameter(i);
      require(now == taken, "the host set parameter " + std::to_string(i) + " to " +
                                std::to_string(taken) +
                                " with the editor open; after idling it is " + std::to_string(now));
    }
  }
  instance.plugin->dispatch(effEditClose);
  window->pumpEvents();
}

// Some hosts build the editor as soon as the plug-in is open: before any resume, and before they
// know the rate (0 until then).
void openBeforeResumeAtRateZero(Context& context) {
  Instance instance = context.open();
  requireEditor(instance);
  instance.plugin->setSampleRate(0.0f);
  auto window = windowFor(instance);
  openIdleClose(instance, *window);
  instance.plugin->setSampleRate(44100.0f);
  instance.plugin->setBlockSize(512);
  const Precision precision = replacingPrecision(instance.effect());
  requireFiniteAndNormal(
      process(instance, noise(inputChannels(instance.effect()), 4096, context.random()), 512,
              precision),
      precision, "after the editor was opened before the first resume at a rate of 0");
}

void keysAndWheelWhileClosed(Context& context) {
  Instance instance = context.open();
  VstKeyCode key{};
  key.character = 'a';
  instance.plugin->dispatch(effEditKeyDown, 0, 0, &key);
  instance.plugin->dispatch(effEditKeyUp, 0, 0, &key);
  key.character = 0;
  key.virt = VKEY_UP;
  instance.plugin->dispatch(effEditKeyDown, 0, VKEY_UP, &key, 0.0f);
  instance.plugin->dispatch(effEditIdle);
  // The wheel request some hosts send with the vendor-specific opcode.
  instance.plugin->dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f);
}

}  // namespace

void addEditorChecks(std::vector<Check>& checks) {
  checks.push_back({"editor: the rectangle is known before open", 5, rectangleBeforeOpen});
  checks.push_back({"editor: opened and closed twice with idling", 5, openIdleCloseTwice});
  checks.push_back(
      {"editor: parameters set by the host while open and idling", 5, hostChangesWhileOpen});
  checks.push_back(
      {"editor: opened before the first resume at a rate of 0", 5, openBeforeResumeAtRateZero});
  checks.push_back(
      {"threads: editor opened and closed while processing", 5, editorWhileProcessing});
  checks.push_back({"editor: keys and wheel while closed", 5, keysAndWheelWhileClosed});
}

}  // namespace plughost::validation
