// The LV2 UI library of a delay plug-in: the delay editor, embedded in the host's parent window
// (ui:parent), idled through ui:idleInterface and sized through ui:resize where offered, at the
// host's ui:scaleFactor where it gives one (as the VST build takes a host's scale request). Built
// once per bundle, with the bundle's UI URI (QLN_LV2_UI_URI) and its editor images.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "editor/aeff_gui_editor.h"
#include "effects/delay_state.h"
#include "gui/frame.h"
#include "gui/platform/resources.h"
#include "gui/platform/x11/x11_backend.h"
#include "lv2/editor_effect.h"
#include "shell/module_instance.h"

namespace {

// The rate the readout shows when the host gives none: the effects' own default.
constexpr float kDefaultSampleRate = 44100.0f;

struct Features {
  void* parent = nullptr;
  Lv2EditorEffect::Host host;
  float sampleRate = kDefaultSampleRate;
  float scaleFactor = 0.0f;  // 0: the host gave none
};

// The host's option `uri` as a number, where it gives one with the means to read it; otherwise
// fallback.
float optionNumber(const LV2_Options_Option* options, const LV2_URID_Map* map, const char* uri,
                   float fallback) {
  if (options == nullptr || map == nullptr) return fallback;
  const LV2_URID key = map->map(map->handle, uri);
  const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
  const LV2_URID doubleType = map->map(map->handle, LV2_ATOM__Double);
  for (const LV2_Options_Option* o = options; o->key != 0 || o->value != nullptr; ++o) {
    if (o->key != key || o->value == nullptr) continue;
    if (o->type == floatType && o->size == sizeof(float))
      return *static_cast<const float*>(o->value);
    if (o->type == doubleType && o->size == sizeof(double))
      return static_cast<float>(*static_cast<const double*>(o->value));
  }
  return fallback;
}

Features readFeatures(const LV2_Feature* const* features) {
  Features found;
  const LV2_Options_Option* options = nullptr;
  const LV2_URID_Map* map = nullptr;
  for (const LV2_Feature* const* f = features; f != nullptr && *f != nullptr; ++f) {
    const char* uri = (*f)->URI;
    void* data = (*f)->data;
    if (std::strcmp(uri, LV2_UI__parent) == 0) found.parent = data;
    if (std::strcmp(uri, LV2_UI__resize) == 0) found.host.resize = static_cast<LV2UI_Resize*>(data);
    if (std::strcmp(uri, LV2_UI__touch) == 0) found.host.touch = static_cast<LV2UI_Touch*>(data);
    if (std::strcmp(uri, LV2_OPTIONS__options) == 0)
      options = static_cast<const LV2_Options_Option*>(data);
    if (std::strcmp(uri, LV2_URID__map) == 0) map = static_cast<const LV2_URID_Map*>(data);
  }
  found.sampleRate = optionNumber(options, map, LV2_PARAMETERS__sampleRate, kDefaultSampleRate);
  found.scaleFactor = optionNumber(options, map, LV2_UI__scaleFactor, 0.0f);
  return found;
}

struct DelayUi {
  std::unique_ptr<Lv2EditorEffect> effect;
};

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  Features found = readFeatures(features);
  // Without a parent window there is nowhere to draw: this UI embeds only.
  if (found.parent == nullptr || widget == nullptr) return nullptr;
  found.host.write = write;
  found.host.controller = controller;

  // What the VST build's entry and effect set up before an editor exists: the library's own
  // module (its images are registered under it) and the rate the readout shows.
  static const int self = 0;
  gModuleInstance = QGUI::platform::moduleContaining(&self);
  const float rate = sanitizeSampleRate(found.sampleRate);
  gSampleRate.store(rate, std::memory_order_relaxed);
  gMaxDelaySamples.store(maxDelayForRate(rate), std::memory_order_relaxed);

  auto ui = std::make_unique<DelayUi>();
  ui->effect = std::make_unique<Lv2EditorEffect>(found.host);
  auto* editor = static_cast<AEffGUIEditor*>(ui->effect->getEditor());
  if (editor == nullptr) return nullptr;
  // A factor the editor cannot take (below 1, say) leaves the other sources to decide.
  if (found.scaleFactor > 0.0f) editor->requestHostScale(found.scaleFactor);
  if (!editor->open(found.parent) || editor->getFrame() == nullptr) return nullptr;
  const QGUI::platform::Window* window = editor->getFrame()->getFrameWindow();
  if (window == nullptr) return nullptr;
  *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(window->xid));

  ERect* rect = nullptr;
  if (found.host.resize != nullptr && editor->getRect(&rect) && rect != nullptr) {
    found.host.resize->ui_resize(found.host.resize->handle, rect->right - rect->left,
                                 rect->bottom - rect->top);
  }
  return ui.release();
}

void cleanup(LV2UI_Handle handle) {
  auto* ui = static_cast<DelayUi*>(handle);
  if (AEffEditor* editor = ui->effect->getEditor()) editor->close();
  delete ui;
}

void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format,
               const void* buffer) {
  if (format != 0 || size != sizeof(float) || buffer == nullptr) return;
  float ms;
  std::memcpy(&ms, buffer, sizeof ms);
  static_cast<DelayUi*>(handle)->effect->portEvent(port, ms);
}

int idle(LV2UI_Handle handle) {
  if (AEffEditor* editor = static_cast<DelayUi*>(handle)->effect->getEditor()) editor->idle();
  return 0;
}

const void* extensionData(const char* uri) {
  static const LV2UI_Idle_Interface idleInterface = {&idle};
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
  return nullptr;
}

const LV2UI_Descriptor descriptor = {QLN_LV2_UI_URI, &instantiate, &cleanup, &portEvent,
                                     &extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
  return index == 0 ? &descriptor : nullptr;
}
