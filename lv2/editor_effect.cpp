// The LV2 UI's stand-in for the effect: the editor's calls to the effect and host, as LV2 calls.
#include "lv2/editor_effect.h"

#include <cstring>

#include "editor/aeff_editor.h"
#include "lv2/delay_ports.h"

namespace {

// As the effect clamps: the editor must show what the DSP does with the same value.
float clampParameter(float value) {
  if (!(value > 0.0f)) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

std::uint32_t portOfParameter(VstInt32 index) {
  return index == 0 ? lv2_ports::kDelay1 : lv2_ports::kDelay2;
}

}  // namespace

Lv2EditorEffect::Lv2EditorEffect(const Host& host) : AudioEffectX(nullptr, 1, 2), host(host) {
  // The DSP's recording of its inputs lives in another library: no line-up here.
  delayEditor = createDelayEditor(this, nullptr);
}

Lv2EditorEffect::~Lv2EditorEffect() {
  AEffEditor* owned = editor;
  delayEditor = nullptr;
  setEditor(nullptr);
  delete owned;
}

// The editor's lines: 10 ms at the host's rate, as the DSP's are.
static std::int32_t lineLength() {
  return gMaxDelaySamples.load(std::memory_order_relaxed);
}

void Lv2EditorEffect::portEvent(std::uint32_t port, float milliseconds) {
  const int index = lv2_ports::parameterOfPort(port);
  if (index >= 0) setParameter(index, lv2_ports::valueOfMilliseconds(milliseconds, lineLength()));
}

void Lv2EditorEffect::processReplacing(float**, float**, VstInt32) {}

void Lv2EditorEffect::setParameter(VstInt32 index, float value) {
  if (index == 0 || index == 1) {
    value = clampParameter(value);
    values[index].store(value, std::memory_order_relaxed);
  }
  if (delayEditor) delayEditor->parameterChanged(index, value);
}

float Lv2EditorEffect::getParameter(VstInt32 index) {
  if (index == 0 || index == 1) return values[index].load(std::memory_order_relaxed);
  return 0.0f;
}

void Lv2EditorEffect::setParameterAndAutomate(VstInt32 index, float value) {
  if (index != 0 && index != 1) return;
  const float ms = lv2_ports::millisecondsOfValue(clampParameter(value));
  setParameter(index, lv2_ports::valueOfMilliseconds(ms, lineLength()));
  if (host.write) host.write(host.controller, portOfParameter(index), sizeof ms, 0, &ms);
}

bool Lv2EditorEffect::hostBeginEdit(VstInt32 index) {
  touch(index, true);
  return host.touch != nullptr;
}

bool Lv2EditorEffect::hostEndEdit(VstInt32 index) {
  touch(index, false);
  return host.touch != nullptr;
}

void Lv2EditorEffect::touch(VstInt32 index, bool grabbed) {
  if (host.touch == nullptr || (index != 0 && index != 1)) return;
  host.touch->touch(host.touch->handle, portOfParameter(index), grabbed);
}

bool Lv2EditorEffect::hostCanDo(const char* text) {
  return text != nullptr && std::strcmp(text, "sizeWindow") == 0 && host.resize != nullptr;
}

bool Lv2EditorEffect::hostSizeWindow(VstInt32 width, VstInt32 height) {
  return host.resize != nullptr && host.resize->ui_resize(host.resize->handle, width, height) == 0;
}
