// Windows: a plug-in that makes the process DPI-aware (in its entry, when it opens, or with its
// editor) changes how every other window of the host scales. The awareness is taken when the
// validator starts, before it loads the plug-in at all.
#include <string>

#include "host/core/host_error.h"
#include "host/editor/editor_window.h"
#include "host/validate/check.h"
#include "host/validate/dpi_awareness.h"

namespace plughost::validation {

namespace {

void dpiAwarenessAsFound(Context& context) {
  const std::string found = context.dpiAwarenessAtStart();
  if (found.empty()) throw CheckSkipped("only Windows has a DPI awareness");
  {
    Instance instance = context.open(44100.0f, 512);
    instance.plugin->setMainsOn(true);
    if (instance.effect().flags & effFlagsHasEditor) {
      ERect* rect = nullptr;
      instance.plugin->dispatch(effEditGetRect, 0, 0, &rect);
      std::unique_ptr<EditorWindow> window;
      try {
        window = openEditorWindow(
            "plughost validate", rect && rect->right > rect->left ? rect->right - rect->left : 400,
            rect && rect->bottom > rect->top ? rect->bottom - rect->top : 300);
      } catch (const HostError&) {
        // No window here: the load and the open are still checked.
      }
      if (window &&
          instance.plugin->dispatch(effEditOpen, 0, window->openValue(), window->parentHandle())) {
        window->pumpEvents();
        instance.plugin->dispatch(effEditIdle);
        instance.plugin->dispatch(effEditClose);
        window->pumpEvents();
      }
    }
  }
  const std::string now = dpiAwareness();
  require(now == found,
          "the DPI awareness was " + found + " before the plug-in loaded, " + now + " after");
}

}  // namespace

void addDpiChecks(std::vector<Check>& checks) {
  checks.push_back(
      {"loading: the process's DPI awareness is left as found", 1, dpiAwarenessAsFound});
}

}  // namespace plughost::validation
