// The editor: its size known before it opens, opening, idling and closing twice (in a window of
// the validator's own, where this build can show one), the same while audio is processed, and
// keys and wheel turns sent while it is closed.
#include <atomic>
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
      {"threads: editor opened and closed while processing", 5, editorWhileProcessing});
  checks.push_back({"editor: keys and wheel while closed", 5, keysAndWheelWhileClosed});
}

}  // namespace plughost::validation
